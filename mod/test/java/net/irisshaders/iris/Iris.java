package net.irisshaders.iris;

import java.util.Optional;

/** The shader mod's main class as far as pipeline retention asks it; a test sets the answers. */
public final class Iris {
    public static volatile Object lastDimension;
    public static volatile Object currentDimension;
    public static volatile Object pack;

    private Iris() {}

    public static Optional<Object> getCurrentPack() {
        return Optional.ofNullable(pack);
    }

    public static Object getCurrentDimension() {
        return currentDimension;
    }
}

package dev.ostrel.client.cosmetics.particle;

import java.util.Optional;

/** The main camera's world position, as the game integration reports it each frame; none until then. */
public final class CameraAccess {
    private CameraAccess() {}

    private static volatile double[] position;

    public static void set(double x, double y, double z) {
        position = new double[] {x, y, z};
    }

    public static void clear() {
        position = null;
    }

    public static Optional<double[]> position() {
        return Optional.ofNullable(position);
    }
}

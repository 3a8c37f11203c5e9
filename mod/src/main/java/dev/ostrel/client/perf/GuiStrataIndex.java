package dev.ostrel.client.perf;

import java.util.function.BooleanSupplier;

/** The disjointness index of GUI strata. */
public final class GuiStrataIndex {
    private GuiStrataIndex() {}

    private static volatile long frame;

    /** The intersection test, answered by the game while the index knows nothing better. */
    public static boolean hasIntersection(BooleanSupplier game) {
        return game.getAsBoolean();
    }

    public static void nextFrame() {
        frame++;
    }

    public static long frame() {
        return frame;
    }
}

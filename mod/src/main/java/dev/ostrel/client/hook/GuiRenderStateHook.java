package dev.ostrel.client.hook;

import dev.ostrel.client.perf.GuiStrataIndex;
import java.util.function.BooleanSupplier;

/** The disjointness index of GUI strata. */
public final class GuiRenderStateHook {
    private GuiRenderStateHook() {}

    public static boolean hasIntersection(BooleanSupplier game) {
        return GuiStrataIndex.hasIntersection(game);
    }

    public static void reset() {
        GuiStrataIndex.nextFrameShared();
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.GuiStrataIndex;
import java.util.function.BooleanSupplier;

/** The disjointness index of GUI strata. */
public final class GuiRenderStateMixin {
    private GuiRenderStateMixin() {}

    public static boolean ostrel$hasIntersection(BooleanSupplier game) {
        return GuiStrataIndex.hasIntersection(game);
    }

    public static void ostrel$reset() {
        GuiStrataIndex.nextFrame();
    }
}

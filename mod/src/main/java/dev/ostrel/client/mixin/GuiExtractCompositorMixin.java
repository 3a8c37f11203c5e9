package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.HudCompositor;
import dev.ostrel.client.perf.PerfTweaks;

/** Capture or cached HUD frame; redirects HUD extraction during a capture. */
public final class GuiExtractCompositorMixin {
    private GuiExtractCompositorMixin() {}

    /** True cancels the game's extraction: the cached HUD frame is used. */
    public static boolean ostrel$extractStart() {
        return PerfTweaks.hudCompositor() && HudCompositor.useCachedFrame();
    }

    public static void ostrel$afterReset() {
        HudCompositor.afterReset();
    }

    public static <T> T ostrel$graphicsState(T state) {
        return HudCompositor.redirectState(state);
    }
}

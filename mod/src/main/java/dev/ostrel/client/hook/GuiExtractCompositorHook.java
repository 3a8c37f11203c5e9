package dev.ostrel.client.hook;

import dev.ostrel.client.perf.HudCompositor;
import dev.ostrel.client.perf.PerfTweaks;

/** Capture or cached HUD frame; redirects HUD extraction during a capture. */
public final class GuiExtractCompositorHook {
    private GuiExtractCompositorHook() {}

    /** True cancels the game's extraction: the cached HUD frame is used. */
    public static boolean extractStart() {
        return PerfTweaks.hudCompositor() && HudCompositor.useCachedFrame();
    }

    public static void afterReset() {
        HudCompositor.afterReset();
    }

    public static <T> T graphicsState(T state) {
        return HudCompositor.redirectState(state);
    }
}

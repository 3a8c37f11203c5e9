package dev.ostrel.client.hook;

import dev.ostrel.client.perf.HudCompositor;

/** The compositor's renderer draws into the compositor's texture. */
public final class GuiRendererTargetHook {
    private GuiRendererTargetHook() {}

    public static <T> T mainRenderTarget(T main) {
        return HudCompositor.target(main);
    }
}

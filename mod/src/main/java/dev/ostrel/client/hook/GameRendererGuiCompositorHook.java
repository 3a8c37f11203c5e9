package dev.ostrel.client.hook;

import dev.ostrel.client.perf.HudCompositor;

/** Renders a pending HUD capture into the compositor's texture. */
public final class GameRendererGuiCompositorHook {
    private GameRendererGuiCompositorHook() {}

    public static void beforeGuiRender() {
        HudCompositor.renderPending();
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.HudCompositor;

/** Renders a pending HUD capture into the compositor's texture. */
public final class GameRendererGuiCompositorMixin {
    private GameRendererGuiCompositorMixin() {}

    public static void ostrel$beforeGuiRender() {
        HudCompositor.renderPending();
    }
}

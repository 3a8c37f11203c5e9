package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.HudCompositor;

/** The compositor's renderer draws into the compositor's texture. */
public final class GuiRendererTargetMixin {
    private GuiRendererTargetMixin() {}

    public static <T> T ostrel$mainRenderTarget(T main) {
        return HudCompositor.target(main);
    }
}

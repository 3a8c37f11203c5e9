package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.HudCompositor;

/** Diverts invert-blended elements to the live state during a capture; true cancels. */
public final class GuiRenderStateDivertMixin {
    private GuiRenderStateDivertMixin() {}

    public static boolean ostrel$addGuiElement(Object element) {
        return HudCompositor.divert(element);
    }
}

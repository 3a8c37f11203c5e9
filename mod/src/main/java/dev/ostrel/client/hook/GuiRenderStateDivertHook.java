package dev.ostrel.client.hook;

import dev.ostrel.client.perf.HudCompositor;

/** Diverts invert-blended elements to the live state during a capture; true cancels. */
public final class GuiRenderStateDivertHook {
    private GuiRenderStateDivertHook() {}

    public static boolean addGuiElement(Object element) {
        return HudCompositor.divert(element);
    }
}

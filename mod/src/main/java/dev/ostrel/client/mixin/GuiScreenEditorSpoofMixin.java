package dev.ostrel.client.mixin;

import dev.ostrel.client.features.HudEditorSpoof;

/** Reports no open screen while the HUD editor's preview pass runs. */
public final class GuiScreenEditorSpoofMixin {
    private GuiScreenEditorSpoofMixin() {}

    /** True cancels the game's answer: no screen is open. */
    public static boolean ostrel$screen() {
        return HudEditorSpoof.hidesScreen();
    }
}

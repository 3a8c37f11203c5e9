package dev.ostrel.client.hook;

import dev.ostrel.client.features.HudEditorSpoof;

/** Reports no open screen while the HUD editor's preview pass runs. */
public final class GuiScreenEditorSpoofHook {
    private GuiScreenEditorSpoofHook() {}

    /** True cancels the game's answer: no screen is open. */
    public static boolean screen() {
        return HudEditorSpoof.hidesScreen();
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.features.HudEditorSpoof;

/** Begins and ends the HUD editor's preview pass around HUD extraction (game 26.1). */
public final class GuiExtractEditorSpoofHook {
    private GuiExtractEditorSpoofHook() {}

    public static void extractStart() {
        HudEditorSpoof.begin();
    }

    public static void extractReturn() {
        HudEditorSpoof.end();
    }
}

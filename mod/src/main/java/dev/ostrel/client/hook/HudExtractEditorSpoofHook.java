package dev.ostrel.client.hook;

import dev.ostrel.client.features.HudEditorSpoof;

/** Begins and ends the HUD editor's preview pass around HUD extraction (game 26.2 and 26.3). */
public final class HudExtractEditorSpoofHook {
    private HudExtractEditorSpoofHook() {}

    public static void extractStart() {
        HudEditorSpoof.begin();
    }

    public static void extractReturn() {
        HudEditorSpoof.end();
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.features.HudEditorSpoof;

/** Begins and ends the HUD editor's preview pass around HUD extraction (game 26.1). */
public final class GuiExtractEditorSpoofMixin {
    private GuiExtractEditorSpoofMixin() {}

    public static void ostrel$extractStart() {
        HudEditorSpoof.begin();
    }

    public static void ostrel$extractReturn() {
        HudEditorSpoof.end();
    }
}

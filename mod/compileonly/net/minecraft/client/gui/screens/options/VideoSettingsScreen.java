package net.minecraft.client.gui.screens.options;

import net.minecraft.client.gui.screens.Screen;

public class VideoSettingsScreen extends Screen {
    private VideoSettingsScreen() {
        super(null);
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.client.gui.screens.packs;

import net.minecraft.client.gui.screens.Screen;

public class PackSelectionScreen extends Screen {
    private PackSelectionScreen() {
        super(null);
        throw new UnsupportedOperationException("compile-only");
    }
}

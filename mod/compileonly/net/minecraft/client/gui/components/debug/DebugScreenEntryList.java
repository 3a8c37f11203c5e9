package net.minecraft.client.gui.components.debug;

import net.minecraft.resources.Identifier;

public class DebugScreenEntryList {
    private DebugScreenEntryList() {}

    public boolean isCurrentlyEnabled(Identifier entry) {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isOverlayVisible() {
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.client.gui.components.debug;

public class DebugScreenEntryList {
    private DebugScreenEntryList() {}

    public boolean isOverlayVisible() {
        throw new UnsupportedOperationException("compile-only");
    }
}

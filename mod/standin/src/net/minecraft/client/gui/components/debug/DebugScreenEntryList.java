package net.minecraft.client.gui.components.debug;

/** The stand-in's debug screen entries: whether the debug overlay (F3) is shown. */
public class DebugScreenEntryList {
    private volatile boolean overlayVisible;

    private DebugScreenEntryList() {}

    public boolean isOverlayVisible() {
        return overlayVisible;
    }
}

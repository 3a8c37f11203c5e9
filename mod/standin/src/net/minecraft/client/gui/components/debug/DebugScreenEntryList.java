package net.minecraft.client.gui.components.debug;

import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import net.minecraft.resources.Identifier;

/**
 * The stand-in's debug screen entries: whether the debug overlay (F3) is shown, and the entries the player
 * switched on (none by default).
 */
public class DebugScreenEntryList {
    private final Set<Identifier> enabled = ConcurrentHashMap.newKeySet();
    private volatile boolean overlayVisible;

    private DebugScreenEntryList() {}

    public boolean isCurrentlyEnabled(Identifier entry) {
        return overlayVisible && enabled.contains(entry);
    }

    public boolean isOverlayVisible() {
        return overlayVisible;
    }
}

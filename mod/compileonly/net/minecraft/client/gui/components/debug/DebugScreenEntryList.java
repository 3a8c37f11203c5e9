package net.minecraft.client.gui.components.debug;

import net.minecraft.resources.Identifier;

public class DebugScreenEntryList {
    public boolean isCurrentlyEnabled(Identifier entry) {
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.world.scores;

import net.minecraft.network.chat.Component;

public class Objective {
    private Objective() {}

    public Component getDisplayName() {
        throw new UnsupportedOperationException("compile-only");
    }
}

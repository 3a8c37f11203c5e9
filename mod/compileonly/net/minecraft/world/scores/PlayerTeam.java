package net.minecraft.world.scores;

import net.minecraft.network.chat.Component;

public class PlayerTeam {
    private PlayerTeam() {}

    public Component getPlayerPrefix() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Component getPlayerSuffix() {
        throw new UnsupportedOperationException("compile-only");
    }
}

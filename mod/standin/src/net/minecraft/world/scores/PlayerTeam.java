package net.minecraft.world.scores;

import net.minecraft.network.chat.Component;

/** The stand-in's team: the texts the game puts before and after a member's name. */
public class PlayerTeam {
    private final Component prefix;
    private final Component suffix;

    private PlayerTeam(String prefix, String suffix) {
        this.prefix = Component.literal(prefix);
        this.suffix = Component.literal(suffix);
    }

    public Component getPlayerPrefix() {
        return prefix;
    }

    public Component getPlayerSuffix() {
        return suffix;
    }
}

package net.minecraft.world.scores;

import net.minecraft.network.chat.Component;

/** The stand-in's scoreboard objective: the title it is shown under. */
public class Objective {
    private final Component displayName;

    private Objective(String displayName) {
        this.displayName = Component.literal(displayName);
    }

    public Component getDisplayName() {
        return displayName;
    }
}

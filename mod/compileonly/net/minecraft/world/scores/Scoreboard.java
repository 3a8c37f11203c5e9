package net.minecraft.world.scores;

import java.util.Collection;

public class Scoreboard {
    private Scoreboard() {}

    public Objective getDisplayObjective(DisplaySlot slot) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Collection<PlayerScoreEntry> listPlayerScores(Objective objective) {
        throw new UnsupportedOperationException("compile-only");
    }

    public PlayerTeam getPlayersTeam(String name) {
        throw new UnsupportedOperationException("compile-only");
    }
}

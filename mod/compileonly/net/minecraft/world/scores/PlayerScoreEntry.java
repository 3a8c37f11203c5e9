package net.minecraft.world.scores;

public final class PlayerScoreEntry {
    private PlayerScoreEntry() {}

    public String owner() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int value() {
        throw new UnsupportedOperationException("compile-only");
    }
}

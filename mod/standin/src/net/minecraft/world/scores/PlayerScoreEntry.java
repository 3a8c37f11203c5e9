package net.minecraft.world.scores;

/** One owner's score on an objective. */
public final class PlayerScoreEntry {
    private final String owner;
    private final int value;

    PlayerScoreEntry(String owner, int value) {
        this.owner = owner;
        this.value = value;
    }

    public String owner() {
        return owner;
    }

    public int value() {
        return value;
    }
}

package net.minecraft.world.level.storage;

/** A place inside a world's save, by its name relative to the save folder. */
public class LevelResource {
    public static final LevelResource ROOT = new LevelResource(".");

    private final String id;

    private LevelResource(String id) {
        this.id = id;
    }

    @Override
    public String toString() {
        return id;
    }
}

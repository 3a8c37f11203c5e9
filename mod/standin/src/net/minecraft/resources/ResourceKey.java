package net.minecraft.resources;

/** The stand-in's registry key: the id of an entry (a dimension, a biome) in its registry. */
public class ResourceKey<T> {
    private final Identifier id;

    private ResourceKey() {
        this(null);
    }

    private ResourceKey(Identifier id) {
        this.id = id;
    }

    public Identifier identifier() {
        return id;
    }

    @Override
    public String toString() {
        return "ResourceKey[" + id + "]";
    }
}

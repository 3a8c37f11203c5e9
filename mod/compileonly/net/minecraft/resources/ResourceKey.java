package net.minecraft.resources;

public class ResourceKey<T> {
    private ResourceKey() {}

    public Identifier identifier() {
        throw new UnsupportedOperationException("compile-only");
    }
}

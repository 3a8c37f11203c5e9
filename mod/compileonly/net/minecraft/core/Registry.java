package net.minecraft.core;

import net.minecraft.resources.Identifier;

public interface Registry<T> {
    boolean containsKey(Identifier id);

    Identifier getKey(T value);

    static <V, T extends V> T register(Registry<V> registry, Identifier id, T value) {
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.core;

import dev.ostrel.standin.game.StandinRegistry;
import net.minecraft.resources.Identifier;

/** The stand-in's registry: entries by id, each id once. */
public interface Registry<T> {
    boolean containsKey(Identifier id);

    /** The id the value is registered under, or null. */
    Identifier getKey(T value);

    static <V, T extends V> T register(Registry<V> registry, Identifier id, T value) {
        ((StandinRegistry<V>) registry).put(id, value);
        return value;
    }
}

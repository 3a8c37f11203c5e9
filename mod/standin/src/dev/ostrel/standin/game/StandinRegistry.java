package dev.ostrel.standin.game;

import java.util.LinkedHashMap;
import java.util.Map;
import net.minecraft.core.Registry;
import net.minecraft.resources.Identifier;

/** One of the stand-in's registries: each id holds one entry for good, as in the game's frozen registries. */
public final class StandinRegistry<T> implements Registry<T> {
    private final String name;
    private final Map<Identifier, T> entries = new LinkedHashMap<>();

    public StandinRegistry(String name) {
        this.name = name;
    }

    @Override
    public synchronized boolean containsKey(Identifier id) {
        return entries.containsKey(id);
    }

    @Override
    public synchronized Identifier getKey(T value) {
        for (Map.Entry<Identifier, T> e : entries.entrySet()) {
            if (e.getValue() == value) {
                return e.getKey();
            }
        }
        return null;
    }

    public synchronized void put(Identifier id, T value) {
        if (entries.putIfAbsent(id, value) != null) {
            throw new IllegalStateException("the " + name + " registry already holds " + id);
        }
    }

    /** The ids registered, in order. */
    public synchronized java.util.List<String> ids() {
        return entries.keySet().stream().map(Identifier::toString).toList();
    }
}

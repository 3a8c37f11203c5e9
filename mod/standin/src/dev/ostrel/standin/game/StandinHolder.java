package dev.ostrel.standin.game;

import java.util.Optional;
import net.minecraft.core.Holder;
import net.minecraft.resources.ResourceKey;

/** A registry entry held by its key, as the stand-in's level hands out its biomes. */
public final class StandinHolder<T> implements Holder<T> {
    private final ResourceKey<T> key;

    StandinHolder(ResourceKey<T> key) {
        this.key = key;
    }

    /** The entry under the key of that id. */
    @SuppressWarnings("unchecked")
    public static <T> StandinHolder<T> of(String id) {
        return new StandinHolder<>(GameInternals.construct(ResourceKey.class, new Class<?>[] {
                net.minecraft.resources.Identifier.class}, net.minecraft.resources.Identifier.parse(id)));
    }

    @Override
    public Optional<ResourceKey<T>> unwrapKey() {
        return Optional.of(key);
    }
}

package net.minecraft.client;

import dev.ostrel.standin.game.StandinClient;

/** The stand-in's numeric option: its value is the game's option of that key. */
public final class OptionInstance<T> {
    private final String key;

    private OptionInstance() {
        this("");
    }

    OptionInstance(String key) {
        this.key = key;
    }

    @SuppressWarnings("unchecked")
    public T get() {
        return (T) Double.valueOf(StandinClient.option(key, Double.NaN));
    }

    public void set(T value) {
        StandinClient.setOption(key, ((Number) value).doubleValue());
    }
}

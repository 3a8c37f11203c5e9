package net.minecraft.client;

import dev.ostrel.standin.game.StandinClient;
import java.util.function.DoubleFunction;
import java.util.function.ToDoubleFunction;

/**
 * The stand-in's option: its value is the game's option of that key (kept as a number, as options.txt
 * keeps it here: switches as 1 and 0, choices by their position), or its default while none is set.
 */
public final class OptionInstance<T> {
    private final String key;
    private final double fallback;
    private final DoubleFunction<T> read;
    private final ToDoubleFunction<T> write;

    private OptionInstance() {
        this("");
    }

    /** A number option without a default of its own. */
    @SuppressWarnings("unchecked")
    OptionInstance(String key) {
        this(key, Double.NaN, v -> (T) Double.valueOf(v), v -> ((Number) v).doubleValue());
    }

    OptionInstance(String key, double fallback, DoubleFunction<T> read, ToDoubleFunction<T> write) {
        this.key = key;
        this.fallback = fallback;
        this.read = read;
        this.write = write;
    }

    static OptionInstance<Double> number(String key, double fallback) {
        return new OptionInstance<>(key, fallback, Double::valueOf, Double::doubleValue);
    }

    static OptionInstance<Integer> whole(String key, int fallback) {
        return new OptionInstance<>(key, fallback, v -> (int) Math.round(v), Integer::doubleValue);
    }

    static OptionInstance<Boolean> toggle(String key, boolean fallback) {
        return new OptionInstance<>(key, fallback ? 1 : 0, v -> v != 0, b -> b ? 1 : 0);
    }

    static <E extends Enum<E>> OptionInstance<E> choice(String key, E fallback) {
        E[] all = fallback.getDeclaringClass().getEnumConstants();
        return new OptionInstance<>(key, fallback.ordinal(),
                v -> all[Math.max(0, Math.min(all.length - 1, (int) Math.round(v)))], E::ordinal);
    }

    public T get() {
        return read.apply(StandinClient.option(key, fallback));
    }

    public void set(T value) {
        if (value == null) {
            throw new NullPointerException("an option's value");
        }
        StandinClient.setOption(key, write.applyAsDouble(value));
    }
}

package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.OptionStore;
import java.util.Map;
import java.util.function.Function;
import net.minecraft.client.Minecraft;
import net.minecraft.client.OptionInstance;
import net.minecraft.client.Options;

/**
 * The game's numeric options the mod reads and sets, through the game's option store. Choices, ranges
 * and any option not listed here answer as the fallback does; so does every call before the options
 * exist or once a member is missing in this game.
 */
final class FabricOptions implements OptionStore, PartlyBound {
    private static final Map<String, Function<Options, OptionInstance<Double>>> NUMBERS = Map.of(
            CHAT_SCALE, Options::chatScale,
            CHAT_HEIGHT_UNFOCUSED, Options::chatHeightUnfocused,
            TEXT_BACKGROUND_OPACITY, Options::textBackgroundOpacity,
            GAMMA, Options::gamma);

    private final OptionStore fallback;
    private final GameCalls calls;

    FabricOptions(OptionStore fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("options", log);
    }

    @Override
    public java.util.List<String> leftToFallback() {
        return java.util.List.of("option choices and ranges");
    }

    private static Options options() {
        Minecraft client = Minecraft.getInstance();
        return client == null ? null : client.options;
    }

    @Override
    public double number(String key, double otherwise) {
        Function<Options, OptionInstance<Double>> option = NUMBERS.get(key);
        if (option == null) {
            return fallback.number(key, otherwise);
        }
        return calls.get(() -> {
            Options options = options();
            return options == null ? null : option.apply(options).get();
        }, () -> fallback.number(key, otherwise));
    }

    @Override
    public void setNumber(String key, double value) {
        Function<Options, OptionInstance<Double>> option = NUMBERS.get(key);
        boolean set = option != null && calls.get(() -> {
            Options options = options();
            if (options == null) {
                return null;
            }
            option.apply(options).set(value);
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
        if (!set) {
            fallback.setNumber(key, value);
        }
    }

    @Override
    public String choice(String key, String otherwise) {
        return fallback.choice(key, otherwise);
    }

    @Override
    public void setChoice(String key, String value) {
        fallback.setChoice(key, value);
    }

    @Override
    public int[] intRange(String key) {
        return fallback.intRange(key);
    }

    @Override
    public void save() {
        boolean saved = calls.get(() -> {
            Options options = options();
            if (options == null) {
                return null;
            }
            options.save();
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
        if (!saved) {
            fallback.save();
        }
    }
}

package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.OptionStore;
import java.util.List;
import java.util.Map;
import java.util.function.Function;
import net.minecraft.client.Minecraft;
import net.minecraft.client.OptionInstance;
import net.minecraft.client.Options;

/**
 * The game's options the mod reads and sets, each through the game's own option instance: numbers,
 * whole numbers (also as their text, like the GUI scale), switches as "true"/"false" and the game's
 * choices by their constant names ("FANCY"). Option ranges and any option not listed here answer as the
 * fallback does; so does every call before the options exist or once a member is missing in this game.
 */
final class FabricOptions implements OptionStore, PartlyBound {
    /** How an option's value reads as the port's number or text. */
    private enum Kind {
        NUMBER, WHOLE, SWITCH, CHOICE
    }

    private record Bound(Kind kind, Function<Options, OptionInstance<?>> instance) {}

    private static final Map<String, Bound> OPTIONS = Map.ofEntries(
            Map.entry("entityDistanceScaling", new Bound(Kind.NUMBER, Options::entityDistanceScaling)),
            Map.entry("guiScale", new Bound(Kind.WHOLE, Options::guiScale)),
            Map.entry("biomeBlendRadius", new Bound(Kind.WHOLE, Options::biomeBlendRadius)),
            Map.entry("cloudRange", new Bound(Kind.WHOLE, Options::cloudRange)),
            Map.entry("weatherRadius", new Bound(Kind.WHOLE, Options::weatherRadius)),
            Map.entry("renderDistance", new Bound(Kind.WHOLE, Options::renderDistance)),
            Map.entry("framerateLimit", new Bound(Kind.WHOLE, Options::framerateLimit)),
            Map.entry("fullscreen", new Bound(Kind.SWITCH, Options::fullscreen)),
            Map.entry("exclusiveFullscreen", new Bound(Kind.SWITCH, Options::exclusiveFullscreen)),
            Map.entry("enableVsync", new Bound(Kind.SWITCH, Options::enableVsync)),
            Map.entry("ambientOcclusion", new Bound(Kind.SWITCH, Options::ambientOcclusion)),
            Map.entry("entityShadows", new Bound(Kind.SWITCH, Options::entityShadows)),
            Map.entry("cutoutLeaves", new Bound(Kind.SWITCH, Options::cutoutLeaves)),
            Map.entry("improvedTransparency", new Bound(Kind.SWITCH, Options::improvedTransparency)),
            Map.entry("cloudStatus", new Bound(Kind.CHOICE, Options::cloudStatus)),
            Map.entry("particles", new Bound(Kind.CHOICE, Options::particles)),
            // The game keeps its graphics mode as the graphics preset.
            Map.entry("graphicsMode", new Bound(Kind.CHOICE, Options::graphicsPreset)));

    private final OptionStore fallback;
    private final GameCalls calls;

    FabricOptions(OptionStore fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("options", log);
    }

    @Override
    public List<String> leftToFallback() {
        // No versioned 26.x source shows the chat and brightness option instances: the chat defaults and
        // fullbright leave the game's options alone until one does.
        return List.of("option ranges", "the options without a bound option instance (" + String.join(", ",
                CHAT_SCALE, CHAT_HEIGHT_UNFOCUSED, TEXT_BACKGROUND_OPACITY, GAMMA, "simulationDistance", "mipmapLevels",
                "inactivityFpsLimit", "menuBackgroundBlurriness", "textureFiltering", "maxAnisotropyBit",
                "prioritizeChunkUpdates", "chunkSectionFadeInTime", "bobView", "fovEffectScale",
                "screenEffectScale", "darknessEffectScale", "vignette", "glintSpeed", "glintStrength") + ")");
    }

    private static Options options() {
        Minecraft client = Minecraft.getInstance();
        return client == null ? null : client.options;
    }

    /** The option's current value, or null when the options do not exist yet. */
    private Object read(Bound bound) {
        Options options = options();
        return options == null ? null : bound.instance().apply(options).get();
    }

    /** Sets the option's value; false when the options do not exist yet (the fallback is asked then). */
    private boolean write(Bound bound, Function<Object, Object> value) {
        return calls.get(() -> {
            Options options = options();
            if (options == null) {
                return null;
            }
            @SuppressWarnings("unchecked")
            OptionInstance<Object> instance = (OptionInstance<Object>) bound.instance().apply(options);
            Object next = value.apply(instance.get());
            if (next != null) {
                instance.set(next);
            }
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
    }

    @Override
    public double number(String key, double otherwise) {
        Bound bound = OPTIONS.get(key);
        if (bound == null || (bound.kind() != Kind.NUMBER && bound.kind() != Kind.WHOLE)) {
            return fallback.number(key, otherwise);
        }
        return calls.get(() -> {
            Object value = read(bound);
            return value == null ? null : ((Number) value).doubleValue();
        }, () -> fallback.number(key, otherwise));
    }

    @Override
    public void setNumber(String key, double value) {
        Bound bound = OPTIONS.get(key);
        boolean set = bound != null && switch (bound.kind()) {
            case NUMBER -> write(bound, current -> value);
            case WHOLE -> write(bound, current -> (int) Math.round(value));
            default -> false;
        };
        if (!set) {
            fallback.setNumber(key, value);
        }
    }

    @Override
    public String choice(String key, String otherwise) {
        Bound bound = OPTIONS.get(key);
        if (bound == null || bound.kind() == Kind.NUMBER) {
            return fallback.choice(key, otherwise);
        }
        return calls.get(() -> {
            Object value = read(bound);
            if (value == null) {
                return null;
            }
            return value instanceof Enum<?> e ? e.name() : value.toString();
        }, () -> fallback.choice(key, otherwise));
    }

    @Override
    public void setChoice(String key, String value) {
        Bound bound = OPTIONS.get(key);
        if (bound == null || bound.kind() == Kind.NUMBER) {
            fallback.setChoice(key, value);
            return;
        }
        // A text the option cannot hold leaves it as it is, as a hand-edited options.txt line would.
        boolean set = write(bound, current -> switch (bound.kind()) {
            case SWITCH -> value.equals("true") ? Boolean.TRUE : value.equals("false") ? Boolean.FALSE : null;
            case WHOLE -> whole(value);
            default -> constant(current, value);
        });
        if (!set) {
            fallback.setChoice(key, value);
        }
    }

    private static Integer whole(String value) {
        try {
            return Integer.valueOf(value.trim());
        } catch (NumberFormatException e) {
            return null;
        }
    }

    /** The constant of the current value's own choice type named so, or null when it has none. */
    private static Object constant(Object current, String name) {
        if (!(current instanceof Enum<?> e)) {
            return null;
        }
        for (Object c : e.getDeclaringClass().getEnumConstants()) {
            if (((Enum<?>) c).name().equals(name)) {
                return c;
            }
        }
        return null;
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

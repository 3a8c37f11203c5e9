package dev.ostrel.client.video;

import dev.ostrel.client.platform.Platform;
import java.util.List;
import java.util.Map;
import java.util.Optional;

/**
 * The video screen's view of the renderer mod's options file: the keys its rows show, each with its
 * value type. A value that does not fit its key's type (or a key not listed here) is refused and
 * nothing is written; every other group and key of the file stays as it was.
 */
public final class SodiumOptions implements VideoCatalogue.Sodium {
    enum Kind { BOOL, INT, NAME }

    /** A key the rows edit: its type and, for named values, the names the renderer knows. */
    record Key(Kind kind, List<String> names) {}

    static final Map<String, Key> KEYS = Map.ofEntries(
            Map.entry("performance/use_entity_culling", new Key(Kind.BOOL, List.of())),
            Map.entry("performance/use_fog_occlusion", new Key(Kind.BOOL, List.of())),
            Map.entry("performance/use_block_face_culling", new Key(Kind.BOOL, List.of())),
            Map.entry("performance/animate_only_visible_textures", new Key(Kind.BOOL, List.of())),
            Map.entry("quality/hidden_fluid_culling", new Key(Kind.BOOL, List.of())),
            Map.entry("quality/improved_fluid_shaping", new Key(Kind.BOOL, List.of())),
            Map.entry("performance/use_no_error_g_l_context", new Key(Kind.BOOL, List.of())),
            Map.entry("performance/chunk_build_defer_mode",
                    new Key(Kind.NAME, List.of("ALWAYS", "ONE_FRAME", "ZERO_FRAMES"))),
            Map.entry("performance/quad_splitting_mode", new Key(Kind.NAME, List.of("OFF", "SAFE", "UNLIMITED"))),
            Map.entry("quality/use_closest_point_entity_sort", new Key(Kind.BOOL, List.of())),
            Map.entry("quality/pixel_filtering_mode", new Key(Kind.NAME, List.of("NEAREST", "LINEAR"))),
            Map.entry("performance/chunk_builder_threads", new Key(Kind.INT, List.of())));

    private final SodiumOptionsFile file;

    public SodiumOptions(SodiumOptionsFile file) {
        this.file = file;
    }

    /** The file in the loader's config folder while the renderer mod is loaded; read once, when opened. */
    public static Optional<SodiumOptions> open() {
        if (!SodiumOptionsFile.present()) {
            return Optional.empty();
        }
        return Optional.of(new SodiumOptions(new SodiumOptionsFile(Platform.get().loader().configDir())));
    }

    @Override
    public boolean writable() {
        return file.writable();
    }

    @Override
    public String read(String section, String key, String def) {
        Key k = KEYS.get(section + "/" + key);
        if (k == null) {
            return def;
        }
        return switch (k.kind()) {
            case BOOL -> Boolean.toString(file.bool(section, key, Boolean.parseBoolean(def)));
            case INT -> Integer.toString(file.intValue(section, key, Integer.parseInt(def)));
            case NAME -> file.string(section, key, def);
        };
    }

    @Override
    public void write(String section, String key, String value) {
        store(section, key, value, false);
    }

    @Override
    public void writeDeferred(String section, String key, String value) {
        store(section, key, value, true);
    }

    @Override
    public void flush() {
        file.flush();
    }

    private void store(String section, String key, String value, boolean deferred) {
        Key k = KEYS.get(section + "/" + key);
        if (k == null || value == null) {
            return;
        }
        switch (k.kind()) {
            case BOOL -> {
                if ((value.equals("true") || value.equals("false")) && !deferred) {
                    file.setBool(section, key, value.equals("true"));
                }
            }
            case INT -> {
                Integer n = wholeNumber(value);
                if (n == null || n < 0) {
                    return;
                }
                if (deferred) {
                    file.setIntDeferred(section, key, n);
                } else {
                    file.setInt(section, key, n);
                }
            }
            case NAME -> {
                if (k.names().contains(value) && !deferred) {
                    file.setString(section, key, value);
                }
            }
        }
    }

    /** "4" and "4.0" are 4; anything else (fractions, text, out of range) is none. */
    private static Integer wholeNumber(String text) {
        try {
            double d = Double.parseDouble(text.trim());
            return d == Math.rint(d) && Math.abs(d) <= Integer.MAX_VALUE ? (int) d : null;
        } catch (NumberFormatException e) {
            return null;
        }
    }
}

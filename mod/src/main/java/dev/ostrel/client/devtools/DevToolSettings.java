package dev.ostrel.client.devtools;

import java.nio.file.Path;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.function.Function;

/** The system properties that arm the model exporter and the photo booth; both are off without them. */
public final class DevToolSettings {
    public static final int DEFAULT_EXPORT_FRAMES = 120;
    public static final List<String> NIGHT_COSMETICS = List.of("ghost_wisp", "firefly_jar", "luna_moth",
            "elder_antlers", "lantern_fish", "comet_halo");

    private DevToolSettings() {}

    /** ostrel.export (out folder), ostrel.export.only, ostrel.export.frames (digits, at least 2). */
    public record Export(Path out, Set<String> only, int frames) {}

    /** ostrel.photobooth (out folder), .only, .loop, .night (replaces the built-in set), .emotes (a folder). */
    public record Booth(Path out, Set<String> only, boolean loops, Set<String> night, Path emotes) {}

    /** The exporter's settings, or null when ostrel.export is absent or blank. */
    public static Export export(Function<String, String> props) {
        String out = props.apply("ostrel.export");
        if (out == null || out.isBlank()) {
            return null;
        }
        String f = props.apply("ostrel.export.frames");
        int frames = DEFAULT_EXPORT_FRAMES;
        if (f != null && !f.isBlank() && f.trim().matches("[0-9]{1,9}")) {
            frames = Math.max(2, Integer.parseInt(f.trim()));
        }
        return new Export(Path.of(out.trim()), ids(props.apply("ostrel.export.only")), frames);
    }

    /** The photo booth's settings, or null when ostrel.photobooth is absent or blank. */
    public static Booth booth(Function<String, String> props) {
        String out = props.apply("ostrel.photobooth");
        if (out == null || out.isBlank()) {
            return null;
        }
        String loop = props.apply("ostrel.photobooth.loop");
        boolean loops = loop != null && List.of("1", "true", "yes").contains(loop.trim().toLowerCase(Locale.ROOT));
        String nightText = props.apply("ostrel.photobooth.night");
        Set<String> night = nightText == null ? new LinkedHashSet<>(NIGHT_COSMETICS) : ids(nightText);
        String emotes = props.apply("ostrel.photobooth.emotes");
        return new Booth(Path.of(out.trim()), ids(props.apply("ostrel.photobooth.only")), loops,
                Collections.unmodifiableSet(night), emotes == null || emotes.isBlank() ? null : Path.of(emotes.trim()));
    }

    /** Comma-separated ids, trimmed, blanks dropped, in order; empty means no filter. */
    static Set<String> ids(String text) {
        Set<String> out = new LinkedHashSet<>();
        if (text != null) {
            for (String part : text.split(",")) {
                if (!part.isBlank()) {
                    out.add(part.trim());
                }
            }
        }
        return Collections.unmodifiableSet(out);
    }

    /** "<all>" for no filter, else the ids joined by ",". */
    static String filterText(Set<String> only) {
        return only.isEmpty() ? "<all>" : String.join(",", only);
    }
}

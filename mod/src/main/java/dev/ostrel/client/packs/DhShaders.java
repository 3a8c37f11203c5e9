package dev.ostrel.client.packs;

import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;

/** Shader packs known to work with Distant Horizons: project slug → file-name token. */
public final class DhShaders {
    private DhShaders() {}

    public static final Map<String, String> TABLE;

    static {
        String[] rows = {
            "photon-shader", "photon", "solas-shader", "solasshader", "mellow", "mellowshader",
            "hysteria-shaders", "hysteriashaders", "noble", "noble", "fastpbr", "fastpbr",
            "i-like-vanilla", "ilikevanilla", "bloop-shaders", "bloop", "renderpearl", "renderpearl",
            "body-camera-shader", "bodycamerashader", "lite-shaders", "eliteshaders", "clarityshader", "clarity",
            "pegasus", "pegasus", "bvs", "bvsbestvanillashader", "ebin-resurrected", "ebinresurrected",
            "just-colored-lighting", "justcoloredlighting", "glimmer-shaders", "glimmer",
            "amethyst-shaders", "amethystshaders", "reverie_shader", "reverie",
            "sildurs-vibrant-shaders", "sildursvibrant", "spring-shaders", "春", "psx-shader", "psxshader",
            "daybreak-shader", "daybreak", "stracciatella-shaders", "stracciatella",
            "aurora-fantasy", "aurorafantasy", "sildurs-enhanced-default-shaders", "sildursenhanceddefault",
            "taa", "taaproject", "brighteraccessibility", "brighteraccessibility",
            "trickeds-shaders", "trickedshaders", "nwoofs-wynn-shader", "nwoof", "anti-aliasing", "antialiasing",
            "sildurs-basic-shaders", "sildursbasic", "iterationvx", "iterationvx", "minimal-shader", "minimal",
            "sundial-lite", "sundiallite", "voxel-vibes", "voxelvibes", "lbr-enhanced", "lbrenhanced",
        };
        Map<String, String> m = new LinkedHashMap<>();
        for (int i = 0; i < rows.length; i += 2) {
            m.put(rows[i], rows[i + 1]);
        }
        TABLE = Collections.unmodifiableMap(m);
    }

    public static boolean slugReady(String slug) {
        return slug != null && TABLE.containsKey(slug);
    }

    static String normalise(String s) {
        StringBuilder b = new StringBuilder();
        s.toLowerCase(Locale.ROOT).codePoints().filter(Character::isLetterOrDigit).forEach(b::appendCodePoint);
        return b.toString();
    }

    /** An installed shader file is ready when its normalised name holds any entry's token. */
    public static boolean fileReady(String fileName) {
        String n = normalise(fileName);
        return TABLE.values().stream().anyMatch(t -> n.contains(normalise(t)));
    }
}

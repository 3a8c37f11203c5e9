package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import java.util.Optional;
import java.util.function.BiFunction;

/**
 * Derives the multi-draw terrain shader from the game's own terrain shader: each section's origin and
 * fade come from a texel buffer indexed by the draw number instead of per-draw uniforms. Every anchor
 * must occur exactly once, so a resource pack with a different shader shape leaves multi-draw off.
 */
public final class OstrelTerrainShaderPatch {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final String PATCHED_ID = "brunde:core/terrain_md";
    public static final String BASE_ID = "minecraft:core/terrain";

    /** The two shader stages. */
    public enum Type { VERTEX, FRAGMENT }

    static final String V_MAIN = "void main() {";
    static final String V_POS = "vec3 pos = Position + (ChunkPosition - CameraBlockPos) + CameraOffset;";
    static final String V_POS_NEW = "vec3 pos = Position + (ostrelSection.xyz - CameraBlockPos) + CameraOffset;";
    static final String V_UV = "texCoord0 = UV0;";
    static final String F_OUT = "out vec4 fragColor;";
    static final String F_MIX = "color = mix(FogColor * vec4(1, 1, 1, color.a), color, ChunkVisibility);";
    static final String F_MIX_NEW = "color = mix(FogColor * vec4(1, 1, 1, color.a), color, ostrelChunkVisibility);";

    private static volatile Boolean available;

    private OstrelTerrainShaderPatch() {}

    /** The patched source, or empty when the base source does not have the expected shape. */
    public static Optional<String> patch(Type type, String base) {
        if (base == null) {
            return Optional.empty();
        }
        try {
            return Optional.of(type == Type.VERTEX ? patchVertex(base) : patchFragment(base));
        } catch (IllegalArgumentException shapeMismatch) {
            return Optional.empty();
        }
    }

    private static String patchVertex(String src) {
        int eol = src.indexOf('\n');
        String first = eol < 0 ? src : src.substring(0, eol);
        if (!first.trim().startsWith("#version") || eol < 0) {
            throw new IllegalArgumentException("no #version line");
        }
        String nl = first.endsWith("\r") ? "\r\n" : "\n";
        String body = src.substring(eol + 1);
        once(body, V_MAIN);
        once(body, V_POS);
        once(body, V_UV);
        body = body.replace(V_MAIN, "uniform isamplerBuffer OstrelSections;" + nl
                + "out float ostrelChunkVisibility;" + nl + nl + V_MAIN);
        body = body.replace(V_POS, "ivec4 ostrelSection = texelFetch(OstrelSections, OSTREL_DRAW_ID);" + nl
                + "    " + V_POS_NEW);
        body = body.replace(V_UV, V_UV + nl + "    ostrelChunkVisibility = intBitsToFloat(ostrelSection.w);");
        return first + "\n" + "#extension GL_ARB_shader_draw_parameters : require" + nl
                + "#define OSTREL_DRAW_ID gl_DrawIDARB" + nl + body;
    }

    private static String patchFragment(String src) {
        once(src, F_OUT);
        once(src, F_MIX);
        String nl = src.contains("\r\n") ? "\r\n" : "\n";
        return src.replace(F_OUT, "in float ostrelChunkVisibility;" + nl + nl + F_OUT).replace(F_MIX, F_MIX_NEW);
    }

    private static void once(String text, String anchor) {
        int at = text.indexOf(anchor);
        if (at < 0 || text.indexOf(anchor, at + 1) >= 0) {
            throw new IllegalArgumentException(anchor);
        }
    }

    /**
     * Whether both stages of the game's terrain shader patch; the answer is kept. A mismatch warns
     * once and leaves multi-draw on the normal path.
     */
    public static boolean available(BiFunction<Type, String, String> baseSource) {
        Boolean a = available;
        if (a != null) {
            return a;
        }
        boolean ok;
        try {
            ok = patch(Type.VERTEX, baseSource.apply(Type.VERTEX, BASE_ID)).isPresent()
                    && patch(Type.FRAGMENT, baseSource.apply(Type.FRAGMENT, BASE_ID)).isPresent();
        } catch (RuntimeException e) {
            ok = false;
        }
        if (!ok) {
            LOG.warnOnce("terrain-shader-shape",
                    "Ostrel: terrain multi-draw off — {} does not match the expected shape on this drop", BASE_ID);
        }
        available = ok;
        return ok;
    }

    /** Forgets the kept answer (a resource reload may change the base shader). */
    public static void forget() {
        available = null;
    }

    /**
     * The shader manager's lookup: the patched id is answered with the patched base source; anything
     * else, or a patch that fails, falls through to the game.
     */
    public static Optional<String> serve(String shaderId, Type type, BiFunction<Type, String, String> baseSource) {
        if (!PATCHED_ID.equals(shaderId)) {
            return Optional.empty();
        }
        Optional<String> patched = patch(type, baseSource.apply(type, BASE_ID));
        if (patched.isEmpty()) {
            TerrainMultiDraw.get().disablePipelines("shader patch");
        }
        return patched;
    }
}

package dev.ostrel.client.bedrock.particle;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParseException;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.bedrock.particle.ParticleEffect.Billboard;
import dev.ostrel.client.bedrock.particle.ParticleEffect.DirectionMode;
import dev.ostrel.client.bedrock.particle.ParticleEffect.FacingMode;
import dev.ostrel.client.bedrock.particle.ParticleEffect.Gradient;
import dev.ostrel.client.bedrock.particle.ParticleEffect.ShapeType;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangParseException;
import dev.ostrel.client.molang.MolangParser;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.TreeMap;

/** Reads "particle_effect" files: the description, the curves and the 21 supported components. */
public final class BedrockParticleParser {
    private static final List<String> SUPPORTED = List.of("emitter_rate_steady", "emitter_rate_instant",
            "emitter_lifetime_once", "emitter_lifetime_looping", "emitter_lifetime_expression", "emitter_shape_point",
            "emitter_shape_sphere", "emitter_shape_box", "emitter_shape_disc", "emitter_shape_entity_aabb",
            "emitter_local_space", "emitter_initialization", "particle_lifetime_expression", "particle_initial_speed",
            "particle_initial_spin", "particle_motion_dynamic", "particle_motion_parametric",
            "particle_appearance_billboard", "particle_appearance_tinting", "particle_appearance_lighting",
            "particle_kill_plane");

    private final String source;
    private final MolangParser molang;

    private BedrockParticleParser(String source, MolangParser molang) {
        this.source = source;
        this.molang = molang;
    }

    public static List<String> supportedComponents() {
        return SUPPORTED;
    }

    public static ParticleEffect parse(String json, String source) {
        return parse(json, source, MolangParser.defaultParser());
    }

    public static ParticleEffect parse(String json, String source, MolangParser molang) {
        return new BedrockParticleParser(source, molang).effect(json);
    }

    private static ParticleParseException fail(String message) {
        return new ParticleParseException(message);
    }

    private ParticleEffect effect(String json) {
        JsonElement root;
        try {
            root = JsonParser.parseString(json);
        } catch (JsonParseException e) {
            throw new ParticleParseException(source + ": malformed JSON \u2014 " + e.getMessage(), e);
        }
        if (!root.isJsonObject()) {
            throw fail(source + ": root is not a JSON object");
        }
        JsonObject top = root.getAsJsonObject();
        JsonElement fv = top.get("format_version");
        String version = fv != null && fv.isJsonPrimitive() ? fv.getAsString() : "1.10.0";
        JsonElement pe = top.get("particle_effect");
        if (pe == null || !pe.isJsonObject()) {
            throw fail(source + ": missing \"particle_effect\"");
        }
        JsonObject effect = pe.getAsJsonObject();
        JsonElement de = effect.get("description");
        if (de == null || !de.isJsonObject()) {
            throw fail(source + ": missing \"particle_effect.description\"");
        }
        JsonObject desc = de.getAsJsonObject();
        JsonElement ide = desc.get("identifier");
        if (ide == null || !ide.isJsonPrimitive() || ide.getAsString().isBlank()) {
            throw fail(source + " > description: missing \"identifier\"");
        }
        String texture = null;
        ParticleEffect.Material material = ParticleEffect.Material.PARTICLES_ALPHA;
        JsonObject brp = optObject(desc, "basic_render_parameters", source + " > description");
        if (brp != null) {
            JsonElement te = brp.get("texture");
            if (te != null && te.isJsonPrimitive()) {
                texture = te.getAsString();
            }
            JsonElement me = brp.get("material");
            if (me != null && me.isJsonPrimitive()) {
                material = switch (me.getAsString().toLowerCase(Locale.ROOT)) {
                    case "particles_alpha", "alpha" -> ParticleEffect.Material.PARTICLES_ALPHA;
                    case "particles_blend", "blend" -> ParticleEffect.Material.PARTICLES_BLEND;
                    case "particles_opaque", "opaque" -> ParticleEffect.Material.PARTICLES_OPAQUE;
                    case "particles_add", "add" -> ParticleEffect.Material.PARTICLES_ADD;
                    default -> throw fail(source + " > description > basic_render_parameters: unknown material \""
                            + me.getAsString()
                            + "\" (particles_alpha | particles_blend | particles_opaque | particles_add)");
                };
            }
        }
        List<ParticleCurve> curves = new ArrayList<>();
        JsonObject co = optObject(effect, "curves", source);
        if (co != null) {
            for (Map.Entry<String, JsonElement> e : co.entrySet()) {
                curves.add(curve(e.getKey(), e.getValue(), source + " > curves > " + e.getKey()));
            }
        }
        Builder b = new Builder();
        JsonObject comps = optObject(effect, "components", source);
        if (comps != null) {
            for (Map.Entry<String, JsonElement> e : comps.entrySet()) {
                String key = e.getKey();
                String kind = key.startsWith("minecraft:") ? key.substring("minecraft:".length()) : key;
                String ctx = source + " > components > " + key;
                if (!SUPPORTED.contains(kind)) {
                    throw fail(ctx + ": unsupported component. Supported: " + String.join(", ", SUPPORTED));
                }
                JsonElement v = e.getValue();
                if (!kind.equals("particle_initial_speed") && !kind.equals("particle_kill_plane") && !v.isJsonObject()) {
                    throw fail(ctx + ": component must be an object");
                }
                component(kind, v, ctx, b);
            }
        }
        return new ParticleEffect(source, version, ide.getAsString(), texture, material, b.rate, b.lifetime, b.shape,
                b.localSpace, b.init, b.particleLifetime, b.speed, b.spin, b.motion, b.billboard, b.tinting,
                b.lighting, b.killPlane, List.copyOf(curves));
    }

    private static final class Builder {
        ParticleEffect.Rate rate;
        ParticleEffect.Lifetime lifetime;
        ParticleEffect.Shape shape;
        ParticleEffect.LocalSpace localSpace = ParticleEffect.LocalSpace.NONE;
        ParticleEffect.Initialization init;
        ParticleEffect.ParticleLifetime particleLifetime;
        ParticleEffect.InitialSpeed speed;
        ParticleEffect.InitialSpin spin;
        ParticleEffect.Motion motion;
        Billboard billboard;
        ParticleEffect.Tinting tinting;
        boolean lighting;
        ParticleEffect.KillPlane killPlane;
    }

    private void component(String kind, JsonElement v, String ctx, Builder b) {
        JsonObject o = v.isJsonObject() ? v.getAsJsonObject() : null;
        switch (kind) {
            case "emitter_rate_steady" -> b.rate = new ParticleEffect.Rate(ParticleEffect.RateMode.STEADY,
                    num(o, "spawn_rate", 1, ctx), num(o, "max_particles", 50, ctx), null);
            case "emitter_rate_instant" -> b.rate = new ParticleEffect.Rate(ParticleEffect.RateMode.INSTANT, null,
                    o.has("max_particles") && !o.get("max_particles").isJsonNull()
                            ? num(o, "max_particles", 0, ctx) : null,
                    num(o, "num_particles", 10, ctx));
            case "emitter_lifetime_once" -> b.lifetime = new ParticleEffect.Lifetime(ParticleEffect.LifetimeMode.ONCE,
                    num(o, "active_time", 10, ctx), NumExpr.ZERO, null, null);
            case "emitter_lifetime_looping" -> b.lifetime = new ParticleEffect.Lifetime(
                    ParticleEffect.LifetimeMode.LOOPING, num(o, "active_time", 10, ctx), num(o, "sleep_time", 0, ctx),
                    null, null);
            case "emitter_lifetime_expression" -> b.lifetime = new ParticleEffect.Lifetime(
                    ParticleEffect.LifetimeMode.EXPRESSION, NumExpr.ZERO, NumExpr.ZERO,
                    num(o, "activation_expression", 1, ctx), num(o, "expiration_expression", 0, ctx));
            case "emitter_shape_point" -> b.shape = shape(ShapeType.POINT, o, ctx);
            case "emitter_shape_sphere" -> b.shape = shape(ShapeType.SPHERE, o, ctx);
            case "emitter_shape_box" -> b.shape = shape(ShapeType.BOX, o, ctx);
            case "emitter_shape_disc" -> b.shape = shape(ShapeType.DISC, o, ctx);
            case "emitter_shape_entity_aabb" -> b.shape = shape(ShapeType.ENTITY_AABB, o, ctx);
            case "emitter_local_space" -> b.localSpace = new ParticleEffect.LocalSpace(flag(o, "position", ctx),
                    flag(o, "rotation", ctx), flag(o, "velocity", ctx));
            case "emitter_initialization" -> b.init = new ParticleEffect.Initialization(
                    program(o, "creation_expression", ctx), program(o, "per_update_expression", ctx));
            case "particle_lifetime_expression" -> b.particleLifetime = new ParticleEffect.ParticleLifetime(
                    num(o, "max_lifetime", 1, ctx), program(o, "expiration_expression", ctx));
            case "particle_initial_speed" -> {
                JsonElement s = v;
                if (v.isJsonObject()) {
                    s = v.getAsJsonObject().get("speed");
                    if (s == null) {
                        throw fail(ctx + ": expected a number, a [x, y, z] array or { \"speed\": \u2026 }");
                    }
                }
                b.speed = s.isJsonArray() ? new ParticleEffect.InitialSpeed(null, vec(s, 3, ctx))
                        : new ParticleEffect.InitialSpeed(num(s, ctx), null);
            }
            case "particle_initial_spin" -> b.spin = new ParticleEffect.InitialSpin(num(o, "rotation", 0, ctx),
                    num(o, "rotation_rate", 0, ctx));
            case "particle_motion_dynamic" -> b.motion = new ParticleEffect.Motion(ParticleEffect.MotionMode.DYNAMIC,
                    vecOr(o, "linear_acceleration", ctx, 0, 0, 0), num(o, "linear_drag_coefficient", 0, ctx),
                    num(o, "rotation_acceleration", 0, ctx), num(o, "rotation_drag_coefficient", 0, ctx), null, null,
                    null);
            case "particle_motion_parametric" -> b.motion = new ParticleEffect.Motion(
                    ParticleEffect.MotionMode.PARAMETRIC, null, null, null, null, optVec(o, "relative_position", 3, ctx),
                    optVec(o, "direction", 3, ctx), optNum(o, "rotation", ctx));
            case "particle_appearance_billboard" -> b.billboard = billboard(o, ctx);
            case "particle_appearance_tinting" -> b.tinting = tinting(o, ctx);
            case "particle_appearance_lighting" -> b.lighting = true;
            case "particle_kill_plane" -> {
                JsonElement plane = v.isJsonObject() ? v.getAsJsonObject().get("plane") : v;
                if (plane == null || !plane.isJsonArray() || plane.getAsJsonArray().size() != 4) {
                    throw fail(ctx + ": expected [a, b, c, d]");
                }
                double[] p = new double[4];
                for (int i = 0; i < 4; i++) {
                    NumExpr n = num(plane.getAsJsonArray().get(i), ctx + "[" + i + "]");
                    if (!n.isConstant()) {
                        throw fail(ctx + "[" + i + "]: kill plane must be constant");
                    }
                    p[i] = n.constantValue();
                }
                b.killPlane = new ParticleEffect.KillPlane(p[0], p[1], p[2], p[3]);
            }
            default -> throw new IllegalStateException(kind);
        }
    }

    private ParticleEffect.Shape shape(ShapeType type, JsonObject o, String ctx) {
        NumVec offset = vecOr(o, "offset", ctx, 0, 0, 0);
        NumExpr radius = type == ShapeType.SPHERE || type == ShapeType.DISC ? num(o, "radius", 1, ctx) : NumExpr.ZERO;
        NumVec half = type == ShapeType.BOX ? vecOr(o, "half_dimensions", ctx, 0.5, 0.5, 0.5) : null;
        boolean surface = type != ShapeType.POINT && flag(o, "surface_only", ctx);
        NumVec normal = null;
        if (type == ShapeType.DISC) {
            JsonElement pn = o.get("plane_normal");
            if (pn == null || pn.isJsonNull()) {
                normal = NumVec.of(0, 1, 0);
            } else if (pn.isJsonPrimitive() && pn.getAsJsonPrimitive().isString()
                    && List.of("x", "y", "z").contains(pn.getAsString().toLowerCase(Locale.ROOT))) {
                String axis = pn.getAsString().toLowerCase(Locale.ROOT);
                normal = NumVec.of(axis.equals("x") ? 1 : 0, axis.equals("y") ? 1 : 0, axis.equals("z") ? 1 : 0);
            } else {
                normal = vec(pn, 3, ctx + " > plane_normal");
            }
        }
        DirectionMode mode = DirectionMode.OUTWARDS;
        NumVec dir = null;
        JsonElement de = o.get("direction");
        if (de != null && !de.isJsonNull()) {
            if (de.isJsonPrimitive() && de.getAsJsonPrimitive().isString()) {
                String t = de.getAsString().toLowerCase(Locale.ROOT);
                if (t.equals("outwards")) {
                    mode = DirectionMode.OUTWARDS;
                } else if (t.equals("inwards")) {
                    mode = DirectionMode.INWARDS;
                } else {
                    throw fail(ctx + " > direction: unknown mode \"" + de.getAsString()
                            + "\" (outwards | inwards | [x, y, z])");
                }
            } else if (de.isJsonArray()) {
                mode = DirectionMode.VECTOR;
                dir = vec(de, 3, ctx + " > direction");
            } else {
                throw fail(ctx + " > direction: expected \"outwards\", \"inwards\" or [x, y, z]");
            }
        }
        return new ParticleEffect.Shape(type, offset, radius, half, mode, dir, surface, normal);
    }

    private Billboard billboard(JsonObject o, String ctx) {
        JsonElement se = o.get("size");
        if (se == null || se.isJsonNull()) {
            throw fail(ctx + ": missing \"size\" ([width, height])");
        }
        NumVec size = vec(se, 2, ctx + " > size");
        FacingMode facing = FacingMode.ROTATE_XYZ;
        JsonElement fe = o.get("facing_camera_mode");
        if (fe != null && !fe.isJsonNull()) {
            String t = fe.getAsString().toLowerCase(Locale.ROOT);
            try {
                facing = FacingMode.valueOf(t.toUpperCase(Locale.ROOT));
            } catch (IllegalArgumentException e) {
                throw fail(ctx + " > facing_camera_mode: unknown mode \"" + fe.getAsString() + "\"");
            }
        }
        JsonObject uv = optObject(o, "uv", ctx);
        if (uv == null) {
            return new Billboard(size, facing, 1, 1, null, null, null);
        }
        String uc = ctx + " > uv";
        double tw = plain(uv, "texture_width", uc);
        double th = plain(uv, "texture_height", uc);
        if (tw <= 0 || th <= 0) {
            throw fail(uc + ": texture_width/texture_height must be positive");
        }
        JsonObject fb = optObject(uv, "flipbook", uc);
        if (fb != null) {
            String fc = uc + " > flipbook";
            ParticleEffect.Flipbook flip = new ParticleEffect.Flipbook(vecOr(fb, "base_UV", fc, 0, 0),
                    vecOr(fb, "size_UV", fc, 1, 1), vecOr(fb, "step_UV", fc, 0, 0),
                    num(fb, "frames_per_second", 0, fc), num(fb, "max_frame", 1, fc),
                    flag(fb, "stretch_to_lifetime", fc), flag(fb, "loop", fc));
            return new Billboard(size, facing, tw, th, null, null, flip);
        }
        return new Billboard(size, facing, tw, th, vecOr(uv, "uv", uc, 0, 0), vecOr(uv, "uv_size", uc, tw, th), null);
    }

    private double plain(JsonObject o, String key, String uc) {
        JsonElement e = o.get(key);
        if (e == null || e.isJsonNull()) {
            return 1;
        }
        if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isNumber()) {
            throw fail(uc + " > " + key + ": expected a plain number");
        }
        return e.getAsDouble();
    }

    private ParticleEffect.Tinting tinting(JsonObject o, String ctx) {
        JsonElement c = o.get("color");
        String cc = ctx + " > color";
        if (c == null || c.isJsonNull()) {
            return new ParticleEffect.Tinting(NumVec.of(1, 1, 1, 1), null);
        }
        if (c.isJsonObject()) {
            JsonObject co = c.getAsJsonObject();
            if (!co.has("gradient")) {
                throw fail(cc + ": object form needs a \"gradient\" (plus optional \"interpolant\")");
            }
            NumExpr interp = co.has("interpolant") ? num(co.get("interpolant"), cc + " > interpolant")
                    : NumExpr.of(compile("v.particle_age / v.particle_lifetime", cc + " > interpolant"));
            return new ParticleEffect.Tinting(null, gradient(co.get("gradient"), interp, cc + " > gradient"));
        }
        return new ParticleEffect.Tinting(colour(c, cc), null);
    }

    private Gradient gradient(JsonElement g, NumExpr interp, String gc) {
        TreeMap<Double, NumVec> stops = new TreeMap<>();
        if (g.isJsonArray()) {
            JsonArray a = g.getAsJsonArray();
            for (int i = 0; i < a.size(); i++) {
                stops.put(a.size() == 1 ? 0.0 : (double) i / (a.size() - 1), colour(a.get(i), gc + "[" + i + "]"));
            }
        } else if (g.isJsonObject()) {
            for (Map.Entry<String, JsonElement> e : g.getAsJsonObject().entrySet()) {
                double at = number(e.getKey());
                if (!Double.isFinite(at)) {
                    throw fail(gc + " > " + e.getKey() + ": gradient key must be a number (the stop position)");
                }
                stops.put(at, colour(e.getValue(), gc + " > " + e.getKey()));
            }
        } else {
            throw fail(gc + ": gradient must be a list of colours or a map of stop \u2192 colour");
        }
        if (stops.isEmpty()) {
            throw fail(gc + ": gradient is empty");
        }
        double[] at = new double[stops.size()];
        NumVec[] colours = new NumVec[stops.size()];
        int i = 0;
        for (Map.Entry<Double, NumVec> e : stops.entrySet()) {
            at[i] = e.getKey();
            colours[i++] = e.getValue();
        }
        return new Gradient(interp, at, colours);
    }

    private NumVec colour(JsonElement c, String cc) {
        if (c.isJsonPrimitive() && c.getAsJsonPrimitive().isString()) {
            String t = c.getAsString();
            if (!t.startsWith("#")) {
                throw fail(cc + ": colour \"" + t + "\" is neither #RRGGBB, #AARRGGBB nor [r, g, b, a]");
            }
            String hex = t.substring(1);
            if (hex.length() != 6 && hex.length() != 8) {
                throw fail(cc + ": hex colour \"" + t + "\" needs 6 (#RRGGBB) or 8 (#AARRGGBB) digits");
            }
            long v;
            try {
                v = Long.parseLong(hex, 16);
            } catch (NumberFormatException e) {
                throw fail(cc + ": hex colour \"" + t + "\" is not hex");
            }
            double a = hex.length() == 8 ? ((v >> 24) & 0xFF) / 255.0 : 1;
            return NumVec.of(((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, a);
        }
        if (c.isJsonArray()) {
            JsonArray a = c.getAsJsonArray();
            if (a.size() != 3 && a.size() != 4) {
                throw fail(cc + ": colour array needs 3 or 4 components, found " + a.size());
            }
            NumExpr[] p = new NumExpr[4];
            for (int i = 0; i < a.size(); i++) {
                p[i] = num(a.get(i), cc + "[" + i + "]");
            }
            if (a.size() == 3) {
                p[3] = NumExpr.ONE;
            }
            return new NumVec(p);
        }
        throw fail(cc + ": expected a hex string or [r, g, b, a]");
    }

    private ParticleCurve curve(String key, JsonElement v, String ctx) {
        if (!v.isJsonObject()) {
            throw fail(ctx + ": curve must be an object");
        }
        JsonObject o = v.getAsJsonObject();
        String name = key.startsWith("variable.") ? key.substring(9) : key.startsWith("v.") ? key.substring(2) : key;
        JsonElement te = o.get("type");
        String type = te == null || te.isJsonNull() ? "linear" : te.getAsString().toLowerCase(Locale.ROOT);
        ParticleCurve.Type t = switch (type) {
            case "linear" -> ParticleCurve.Type.LINEAR;
            case "bezier" -> ParticleCurve.Type.BEZIER;
            case "catmull_rom", "catmullrom" -> ParticleCurve.Type.CATMULL_ROM;
            case "bezier_chain" -> ParticleCurve.Type.BEZIER_CHAIN;
            default -> throw fail(ctx + ": unknown curve type \"" + type
                    + "\" (linear | bezier | catmull_rom | bezier_chain)");
        };
        NumExpr input = num(o, "input", 0, ctx);
        NumExpr range = num(o, "horizontal_range", 1, ctx);
        JsonElement ne = o.get("nodes");
        if (ne == null || ne.isJsonNull()) {
            throw fail(ctx + ": missing \"nodes\"");
        }
        String nc = ctx + " > nodes";
        if (t == ParticleCurve.Type.BEZIER_CHAIN) {
            if (!ne.isJsonObject()) {
                throw fail(nc + ": bezier_chain expects a map of \"time\": { \u2026 }");
            }
            TreeMap<Double, ParticleCurve.ChainNode> stops = new TreeMap<>();
            for (Map.Entry<String, JsonElement> e : ne.getAsJsonObject().entrySet()) {
                double at = number(e.getKey());
                if (!Double.isFinite(at)) {
                    throw fail(nc + " > " + e.getKey() + ": key must be a number (the stop time)");
                }
                if (!e.getValue().isJsonObject()) {
                    throw fail(nc + " > " + e.getKey() + ": stop must be an object");
                }
                JsonObject s = e.getValue().getAsJsonObject();
                String sc = nc + " > " + e.getKey();
                NumExpr value = optNum(s, "value", sc);
                NumExpr slope = optNum(s, "slope", sc);
                NumExpr lv = firstOf(optNum(s, "left_value", sc), value, NumExpr.ZERO);
                NumExpr rv = firstOf(optNum(s, "right_value", sc), value, lv);
                NumExpr ls = firstOf(optNum(s, "left_slope", sc), slope, NumExpr.ZERO);
                NumExpr rs = firstOf(optNum(s, "right_slope", sc), slope, ls);
                stops.put(at, new ParticleCurve.ChainNode(at, lv, rv, ls, rs));
            }
            if (stops.isEmpty()) {
                throw fail(nc + ": bezier_chain has no stops");
            }
            return new ParticleCurve(name, t, input, range, null,
                    stops.values().toArray(new ParticleCurve.ChainNode[0]));
        }
        if (!ne.isJsonArray()) {
            throw fail(nc + ": expected an array of " + type + " nodes");
        }
        JsonArray a = ne.getAsJsonArray();
        NumExpr[] nodes = new NumExpr[a.size()];
        for (int i = 0; i < nodes.length; i++) {
            nodes[i] = num(a.get(i), nc + "[" + i + "]");
        }
        if (t == ParticleCurve.Type.BEZIER && nodes.length != 4) {
            throw fail(nc + ": bezier needs exactly 4 nodes, found " + nodes.length);
        }
        int min = t == ParticleCurve.Type.CATMULL_ROM ? 4 : 1;
        if (nodes.length < min) {
            throw fail(nc + ": " + type + " needs at least " + min + " nodes, found " + nodes.length);
        }
        return new ParticleCurve(name, t, input, range, nodes, null);
    }

    /** A decimal key; NaN when it is not one (infinite and NaN texts are not positions either). */
    private static double number(String key) {
        try {
            return Double.parseDouble(key.trim());
        } catch (NumberFormatException e) {
            return Double.NaN;
        }
    }

    private static NumExpr firstOf(NumExpr a, NumExpr b, NumExpr c) {
        return a != null ? a : b != null ? b : c;
    }

    // --- values ---

    private JsonObject optObject(JsonObject o, String key, String ctx) {
        JsonElement e = o.get(key);
        if (e == null || e.isJsonNull()) {
            return null;
        }
        if (!e.isJsonObject()) {
            throw fail(ctx + " > " + key + ": expected an object");
        }
        return e.getAsJsonObject();
    }

    private NumExpr num(JsonObject o, String key, double fallback, String ctx) {
        JsonElement e = o.get(key);
        return e == null ? NumExpr.of(fallback) : num(e, ctx + " > " + key);
    }

    private NumExpr optNum(JsonObject o, String key, String ctx) {
        JsonElement e = o.get(key);
        return e == null || e.isJsonNull() ? null : num(e, ctx + " > " + key);
    }

    private NumExpr num(JsonElement e, String ctx) {
        if (e == null || e.isJsonNull()) {
            throw fail(ctx + ": missing value");
        }
        if (!e.isJsonPrimitive()) {
            throw fail(ctx + ": expected a number or a Molang string");
        }
        JsonPrimitive p = e.getAsJsonPrimitive();
        if (p.isNumber()) {
            return NumExpr.of(p.getAsDouble());
        }
        if (p.isBoolean()) {
            return p.getAsBoolean() ? NumExpr.ONE : NumExpr.ZERO;
        }
        return NumExpr.of(compile(p.getAsString(), ctx));
    }

    private MolangExpr compile(String text, String ctx) {
        try {
            return molang.compile(text);
        } catch (MolangParseException m) {
            throw new ParticleParseException(ctx + ": Molang error \u2014 " + m.detail() + " (line " + m.line()
                    + ", column " + m.column() + ") in \"" + text + "\"", m);
        }
    }

    private MolangExpr program(JsonObject o, String key, String ctx) {
        JsonElement e = o.get(key);
        if (e == null || e.isJsonNull()) {
            return null;
        }
        String kc = ctx + " > " + key;
        if (e.isJsonPrimitive() && e.getAsJsonPrimitive().isString()) {
            return compile(e.getAsString(), kc);
        }
        if (e.isJsonArray()) {
            StringBuilder text = new StringBuilder();
            for (JsonElement line : e.getAsJsonArray()) {
                if (!line.isJsonPrimitive() || !line.getAsJsonPrimitive().isString()) {
                    throw fail(kc + ": expected a Molang string or a list of Molang lines");
                }
                String l = line.getAsString();
                text.append(l);
                if (!l.trim().endsWith(";")) {
                    text.append(';');
                }
                text.append('\n');
            }
            return compile(text.toString(), kc);
        }
        throw fail(kc + ": expected a Molang string or a list of Molang lines");
    }

    private NumVec vec(JsonElement e, int n, String ctx) {
        if (e == null || !e.isJsonArray()) {
            throw fail(ctx + ": expected an array of " + n + " values");
        }
        JsonArray a = e.getAsJsonArray();
        if (a.size() != n) {
            throw fail(ctx + ": expected " + n + " values, found " + a.size());
        }
        NumExpr[] p = new NumExpr[n];
        for (int i = 0; i < n; i++) {
            p[i] = num(a.get(i), ctx + "[" + i + "]");
        }
        return new NumVec(p);
    }

    private NumVec vecOr(JsonObject o, String key, String ctx, double... fallback) {
        JsonElement e = o.get(key);
        return e == null || e.isJsonNull() ? NumVec.of(fallback) : vec(e, fallback.length, ctx + " > " + key);
    }

    private NumVec optVec(JsonObject o, String key, int n, String ctx) {
        JsonElement e = o.get(key);
        return e == null || e.isJsonNull() ? null : vec(e, n, ctx + " > " + key);
    }

    private boolean flag(JsonObject o, String key, String ctx) {
        JsonElement e = o.get(key);
        if (e == null || e.isJsonNull()) {
            return false;
        }
        if (!e.isJsonPrimitive()) {
            throw fail(ctx + " > " + key + ": expected true or false");
        }
        JsonPrimitive p = e.getAsJsonPrimitive();
        if (p.isBoolean()) {
            return p.getAsBoolean();
        }
        if (p.isNumber()) {
            return p.getAsDouble() != 0;
        }
        String t = p.getAsString();
        if (t.equalsIgnoreCase("true") || t.equals("1")) {
            return true;
        }
        if (t.equalsIgnoreCase("false") || t.equals("0")) {
            return false;
        }
        throw fail(ctx + " > " + key + ": expected true or false, found \"" + t + "\"");
    }
}

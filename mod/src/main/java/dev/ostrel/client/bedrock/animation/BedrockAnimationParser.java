package dev.ostrel.client.bedrock.animation;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParseException;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.molang.MolangExpr;
import dev.ostrel.client.molang.MolangParseException;
import dev.ostrel.client.molang.MolangParser;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/** Reads the "animations" object of animation files. */
public final class BedrockAnimationParser {
    private BedrockAnimationParser() {}

    public static Map<String, Animation> parse(String json, String source) {
        return parse(json, source, MolangParser.defaultParser());
    }

    public static Map<String, Animation> parse(String json, String source, MolangParser molang) {
        JsonObject top = object(json, source, source + ": top level must be a JSON object");
        JsonElement anims = top.get("animations");
        if (anims == null) {
            JsonElement fv = top.get("format_version");
            throw new AnimationParseException(source + ": no \"animations\" object" + (fv != null
                    ? " \u2014 format_version " + (fv.isJsonPrimitive() ? fv.getAsString() : fv.toString())
                            + " is not the 1.8.0-style layout"
                    : " (and no format_version either \u2014 is this a Bedrock animation file?)"));
        }
        if (!anims.isJsonObject()) {
            throw new AnimationParseException(source + ": \"animations\" must be an object");
        }
        if (anims.getAsJsonObject().size() == 0) {
            throw new AnimationParseException(source + ": \"animations\" is empty");
        }
        Map<String, Animation> out = new LinkedHashMap<>();
        for (Map.Entry<String, JsonElement> e : anims.getAsJsonObject().entrySet()) {
            String ctx = source + " [" + e.getKey() + "]";
            if (!e.getValue().isJsonObject()) {
                throw new AnimationParseException(ctx + ": animation must be an object");
            }
            out.put(e.getKey(), animation(e.getKey(), source, ctx, e.getValue().getAsJsonObject(), molang));
        }
        return out;
    }

    static JsonObject object(String json, String source, String notObject) {
        JsonElement root;
        try {
            root = JsonParser.parseString(json);
        } catch (JsonParseException e) {
            throw new AnimationParseException(source + ": malformed JSON \u2014 " + e.getMessage(), e);
        }
        if (!root.isJsonObject()) {
            throw new AnimationParseException(notObject);
        }
        return root.getAsJsonObject();
    }

    private static Animation animation(String name, String source, String ctx, JsonObject a, MolangParser molang) {
        Animation.LoopMode loop = loop(a.get("loop"), ctx);
        MolangExpr timeUpdate = optExpr(a.get("anim_time_update"), ctx + " anim_time_update", molang);
        MolangExpr weight = optExpr(a.get("blend_weight"), ctx + " blend_weight", molang);
        if (weight != null && weight.isConstant() && weight.constantValue() == 1) {
            weight = null;
        }
        List<BoneAnimation> bones = new ArrayList<>();
        JsonElement be = a.get("bones");
        if (be != null && !be.isJsonNull()) {
            if (!be.isJsonObject()) {
                throw new AnimationParseException(ctx + ": \"bones\" must be an object");
            }
            for (Map.Entry<String, JsonElement> e : be.getAsJsonObject().entrySet()) {
                bones.add(bone(e.getKey(), e.getValue(), ctx + " bone \"" + e.getKey() + "\"",
                        loop == Animation.LoopMode.LOOP, molang));
            }
        }
        double length;
        JsonElement le = a.get("animation_length");
        if (le != null && !le.isJsonNull()) {
            length = lengthValue(le, ctx);
            if (length < 0) {
                throw new AnimationParseException(ctx + ": animation_length must not be negative, got " + num(length));
            }
        } else {
            length = 0;
            for (BoneAnimation b : bones) {
                length = Math.max(length, b.lastKeyTime());
            }
        }
        return new Animation(name, source, loop, length, timeUpdate, weight, List.copyOf(bones));
    }

    private static double lengthValue(JsonElement e, String ctx) {
        if (e.isJsonPrimitive()) {
            JsonPrimitive p = e.getAsJsonPrimitive();
            if (p.isNumber()) {
                return p.getAsDouble();
            }
            if (p.isString()) {
                try {
                    double d = Double.parseDouble(p.getAsString().trim());
                    if (Double.isFinite(d)) {
                        return d;
                    }
                } catch (NumberFormatException ignored) {
                    // reported below
                }
            }
        }
        throw new AnimationParseException(ctx + " animation_length: expected a number, got " + e);
    }

    private static String num(double d) {
        return d == Math.rint(d) && Math.abs(d) < 1e15 ? Long.toString((long) d) : Double.toString(d);
    }

    private static Animation.LoopMode loop(JsonElement e, String ctx) {
        if (e == null || e.isJsonNull()) {
            return Animation.LoopMode.ONCE;
        }
        if (!e.isJsonPrimitive()) {
            throw new AnimationParseException(ctx + ": \"loop\" must be true, false or \"hold_on_last_frame\"");
        }
        JsonPrimitive p = e.getAsJsonPrimitive();
        if (p.isBoolean()) {
            return p.getAsBoolean() ? Animation.LoopMode.LOOP : Animation.LoopMode.ONCE;
        }
        String t = p.getAsString().trim().toLowerCase(Locale.ROOT);
        return switch (t) {
            case "true", "loop" -> Animation.LoopMode.LOOP;
            case "false", "once" -> Animation.LoopMode.ONCE;
            case "hold_on_last_frame", "hold" -> Animation.LoopMode.HOLD;
            default -> throw new AnimationParseException(ctx + ": unknown loop mode \"" + p.getAsString()
                    + "\" \u2014 expected true, false or \"hold_on_last_frame\"");
        };
    }

    /** A number or boolean as a constant, a text as Molang; null when absent. */
    static MolangExpr optExpr(JsonElement e, String ctx, MolangParser molang) {
        if (e == null || e.isJsonNull()) {
            return null;
        }
        if (e.isJsonPrimitive()) {
            return primitive(e.getAsJsonPrimitive(), ctx, molang);
        }
        throw new AnimationParseException(ctx + ": expected a number or a Molang string, got " + e);
    }

    /** A number as itself, a boolean as 1 or 0, a text as Molang. */
    private static MolangExpr primitive(JsonPrimitive p, String ctx, MolangParser molang) {
        if (p.isNumber()) {
            return MolangExpr.constant(p.getAsDouble());
        }
        if (p.isBoolean()) {
            return MolangExpr.constant(p.getAsBoolean() ? 1 : 0);
        }
        return compile(p.getAsString(), ctx, molang);
    }

    static MolangExpr compile(String text, String ctx, MolangParser molang) {
        try {
            return molang.compile(text);
        } catch (MolangParseException m) {
            throw new AnimationParseException(ctx + ": bad Molang \"" + text + "\" at line " + m.line() + ", column "
                    + m.column() + " \u2014 " + m.detail(), m);
        }
    }

    private static BoneAnimation bone(String bone, JsonElement v, String bc, boolean loop, MolangParser molang) {
        if (!v.isJsonObject()) {
            throw new AnimationParseException(bc + ": must be an object with rotation/position/scale");
        }
        AnimChannel rot = null;
        AnimChannel pos = null;
        AnimChannel scale = null;
        for (Map.Entry<String, JsonElement> e : v.getAsJsonObject().entrySet()) {
            String key = e.getKey();
            String cc = bc + " " + key;
            switch (key) {
                case "rotation" -> rot = channel(e.getValue(), cc, loop, molang);
                case "position" -> pos = channel(e.getValue(), cc, loop, molang);
                case "scale" -> scale = channel(e.getValue(), cc, loop, molang);
                case "relative_to", "override_previous_animation" -> { }
                default -> throw new AnimationParseException(bc + ": unknown channel \"" + key
                        + "\" \u2014 expected rotation, position or scale");
            }
        }
        if (rot == null && pos == null && scale == null) {
            throw new AnimationParseException(bc + ": no rotation, position or scale");
        }
        return new BoneAnimation(bone, rot, pos, scale);
    }

    private static AnimChannel channel(JsonElement v, String cc, boolean loop, MolangParser molang) {
        if (v.isJsonNull()) {
            throw new AnimationParseException(cc + ": value is null");
        }
        if (v.isJsonObject()) {
            JsonObject o = v.getAsJsonObject();
            if (o.has("vector")) {
                easing(o.get("easing"), cc);
                return new AnimChannel.Fixed(vector(o.get("vector"), cc, molang));
            }
            return keyframes(o, cc, loop, molang);
        }
        return new AnimChannel.Fixed(vector(v, cc, molang));
    }

    private static Vec3Expr vector(JsonElement v, String cc, MolangParser molang) {
        if (v != null && v.isJsonArray()) {
            JsonArray a = v.getAsJsonArray();
            if (a.size() != 3) {
                throw new AnimationParseException(cc + ": vector needs exactly 3 components, got " + a.size());
            }
            MolangExpr[] axes = new MolangExpr[3];
            for (int i = 0; i < 3; i++) {
                axes[i] = component(a.get(i), cc + "[" + i + "]", molang);
            }
            return new Vec3Expr(axes[0], axes[1], axes[2]);
        }
        if (v != null && v.isJsonPrimitive()) {
            MolangExpr one = component(v, cc, molang);
            return new Vec3Expr(one, one, one);
        }
        throw new AnimationParseException(cc + ": expected a number, a Molang string or [x,y,z], got " + v);
    }

    private static MolangExpr component(JsonElement e, String ctx, MolangParser molang) {
        if (e.isJsonPrimitive()) {
            return primitive(e.getAsJsonPrimitive(), ctx, molang);
        }
        throw new AnimationParseException(ctx + ": component must be a number or a Molang string, got " + e);
    }

    private record Key(String text, double time, JsonElement value) {}

    private static AnimChannel keyframes(JsonObject o, String cc, boolean loop, MolangParser molang) {
        if (o.size() == 0) {
            throw new AnimationParseException(cc + ": keyframe map is empty");
        }
        List<Key> keys = new ArrayList<>();
        for (Map.Entry<String, JsonElement> e : o.entrySet()) {
            double t;
            try {
                t = Double.parseDouble(e.getKey().trim());
            } catch (NumberFormatException nfe) {
                t = Double.NaN;
            }
            if (!Double.isFinite(t)) {
                throw new AnimationParseException(cc + ": keyframe key \"" + e.getKey()
                        + "\" is not a timestamp in seconds");
            }
            keys.add(new Key(e.getKey(), t, e.getValue()));
        }
        keys.sort(Comparator.comparingDouble(Key::time));
        for (int i = 1; i < keys.size(); i++) {
            if (keys.get(i).time() == keys.get(i - 1).time()) {
                throw new AnimationParseException(cc + ": duplicate keyframe timestamp " + keys.get(i).text());
            }
        }
        int n = keys.size();
        double[] times = new double[n];
        Vec3Expr[] pre = new Vec3Expr[n];
        Vec3Expr[] post = new Vec3Expr[n];
        Easing[] easing = new Easing[n];
        boolean[] catmull = new boolean[n];
        for (int i = 0; i < n; i++) {
            Key k = keys.get(i);
            String kc = cc + " @" + k.text();
            times[i] = k.time();
            easing[i] = Easing.LINEAR;
            JsonElement v = k.value();
            if (v.isJsonObject() && !v.getAsJsonObject().has("vector")
                    && (v.getAsJsonObject().has("pre") || v.getAsJsonObject().has("post")
                            || v.getAsJsonObject().has("lerp_mode"))) {
                JsonObject ko = v.getAsJsonObject();
                catmull[i] = lerpMode(ko.get("lerp_mode"), kc);
                easing[i] = easing(ko.get("easing"), kc);
                JsonElement pe = ko.get("pre");
                JsonElement po = ko.get("post");
                boolean hasPre = pe != null && !pe.isJsonNull();
                boolean hasPost = po != null && !po.isJsonNull();
                if (!hasPre && !hasPost) {
                    throw new AnimationParseException(kc + ": lerp_mode keyframe without \"pre\" or \"post\"");
                }
                pre[i] = hasPre ? keyValue(pe, kc + " pre", molang) : null;
                post[i] = hasPost ? keyValue(po, kc + " post", molang) : null;
                if (pre[i] == null) {
                    pre[i] = post[i];
                }
                if (post[i] == null) {
                    post[i] = pre[i];
                }
            } else if (v.isJsonObject() && v.getAsJsonObject().has("vector")) {
                JsonObject ko = v.getAsJsonObject();
                easing[i] = easing(ko.get("easing"), kc);
                catmull[i] = lerpMode(ko.get("lerp_mode"), kc);
                pre[i] = post[i] = vector(ko.get("vector"), kc, molang);
            } else {
                pre[i] = post[i] = vector(v, kc, molang);
            }
        }
        return new AnimChannel.Keyframes(times, pre, post, easing, catmull, loop);
    }

    private static Vec3Expr keyValue(JsonElement v, String ctx, MolangParser molang) {
        if (v.isJsonObject()) {
            if (!v.getAsJsonObject().has("vector")) {
                throw new AnimationParseException(ctx + ": keyframe value object needs a \"vector\"");
            }
            return vector(v.getAsJsonObject().get("vector"), ctx, molang);
        }
        return vector(v, ctx, molang);
    }

    private static boolean lerpMode(JsonElement e, String kc) {
        if (e == null || e.isJsonNull()) {
            return false;
        }
        if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isString()) {
            throw new AnimationParseException(kc + ": lerp_mode must be \"linear\" or \"catmullrom\"");
        }
        String t = e.getAsString().trim().toLowerCase(Locale.ROOT).replace("_", "");
        return switch (t) {
            case "catmullrom", "smooth", "bezier" -> true;
            case "linear" -> false;
            default -> throw new AnimationParseException(kc + ": unknown lerp_mode \"" + e.getAsString()
                    + "\" \u2014 expected \"linear\" or \"catmullrom\"");
        };
    }

    static Easing easing(JsonElement e, String ctx) {
        if (e == null || e.isJsonNull()) {
            return Easing.LINEAR;
        }
        if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isString()) {
            throw new AnimationParseException(ctx + ": easing must be a string");
        }
        return Easing.lookup(e.getAsString()).orElseThrow(() -> new AnimationParseException(ctx + ": unknown easing \""
                + e.getAsString() + "\" \u2014 known: " + Easing.knownNames()));
    }
}

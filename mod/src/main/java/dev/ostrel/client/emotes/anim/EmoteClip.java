package dev.ostrel.client.emotes.anim;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.emotes.rig.Rig;
import dev.ostrel.client.emotes.rig.RigPose;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.regex.Pattern;

/**
 * A second-generation emote: keyframed curves per rig bone, channel group and axis, one frame per
 * client tick, plus prop, particle, sound and camera events.
 */
public final class EmoteClip {
    public static final int GROUPS = 3, LOCATION = 0, ROTATION = 1, SCALE = 2;
    public static final int SLOTS = Rig.BONES * 9;
    public static final int MAX_EVENTS = 512;

    private static final Set<String> KNOWN = Set.of("format_version", "id", "name", "fps", "length", "loop",
            "blend_in", "blend_out", "bones", "events", "author", "comment", "credit", "watermark");
    private static final Pattern ID = Pattern.compile("^[a-z0-9_.-]{1,64}(:[a-z0-9_/.-]{1,128})?$");

    private final String id, source;
    private final int formatVersion, fps;
    private final float length, blendIn, blendOut;
    private final boolean loop;
    private final ClipCurve[] channels;
    private final int[] hintSlot;
    private final int hintCount;
    private final List<ClipEvent> events;
    private final List<String> warnings;

    private EmoteClip(String id, String source, int formatVersion, int fps, float length, boolean loop, float blendIn,
            float blendOut, ClipCurve[] channels, List<ClipEvent> events, List<String> warnings) {
        this.id = id;
        this.source = source;
        this.formatVersion = formatVersion;
        this.fps = fps;
        this.length = length;
        this.loop = loop;
        this.blendIn = blendIn;
        this.blendOut = blendOut;
        this.channels = channels;
        this.events = List.copyOf(events);
        this.warnings = List.copyOf(warnings);
        this.hintSlot = new int[SLOTS];
        int n = 0;
        for (int i = 0; i < SLOTS; i++) {
            hintSlot[i] = channels[i] == null ? -1 : n++;
        }
        this.hintCount = n;
    }

    /** A parse failure; the message is "source: text". */
    public static final class ClipException extends Exception {
        public ClipException(String message) {
            super(message);
        }
    }

    private static final class Fail extends RuntimeException {
        Fail(String m) {
            super(m, null, false, false);
        }
    }

    public static EmoteClip parse(String text, String source) throws ClipException {
        try {
            return read(text, source);
        } catch (Fail f) {
            throw new ClipException(source + ": " + f.getMessage());
        }
    }

    private static EmoteClip read(String text, String source) {
        JsonElement root;
        try {
            root = JsonParser.parseString(text == null ? "" : text);
        } catch (RuntimeException e) {
            throw new Fail("not a JSON object: " + e.getMessage());
        }
        if (root == null || !root.isJsonObject()) {
            throw new Fail("not a JSON object: " + (root == null || root.isJsonNull() ? "empty" : kindOf(root)));
        }
        JsonObject o = root.getAsJsonObject();
        List<String> warnings = new ArrayList<>();
        for (String k : o.keySet()) {
            if (!KNOWN.contains(k)) {
                warnings.add("unknown field '" + k + "'");
            }
        }
        int version = (int) Math.round(number(o, "format_version", 1));
        if (version != 1) {
            throw new Fail("format_version " + version + " is not supported (expected 1)");
        }
        String id = string(o, "id", source);
        string(o, "name", "");
        int fps = (int) Math.round(number(o, "fps", 20));
        if (fps != 20) {
            throw new Fail("fps " + fps + " is not supported — a frame is a client tick, so fps must be 20");
        }
        if (!o.has("length") || o.get("length").isJsonNull()) {
            throw new Fail("missing 'length' (clip length in frames)");
        }
        double length = number(o, "length", 0);
        if (!Double.isFinite(length) || length <= 0) {
            throw new Fail("'length' must be a positive number of frames, was " + num(length));
        }
        boolean loop = bool(o, "loop", false);
        double blendIn = number(o, "blend_in", 3), blendOut = number(o, "blend_out", 5);
        if (!(blendIn >= 0) || !(blendOut >= 0)) {
            throw new Fail("'blend_in'/'blend_out' must not be negative");
        }
        ClipCurve[] channels = new ClipCurve[SLOTS];
        JsonObject bones = object(o, "bones");
        if (bones != null) {
            for (Map.Entry<String, JsonElement> b : bones.entrySet()) {
                int bone = Rig.index(b.getKey());
                if (bone < 0) {
                    throw new Fail("unknown bone '" + b.getKey() + "' — the rig has " + String.join(", ", Rig.NAMES));
                }
                JsonObject groups = asObject(b.getValue(), b.getKey());
                for (Map.Entry<String, JsonElement> g : groups.entrySet()) {
                    int group = switch (g.getKey()) {
                        case "location", "position" -> LOCATION;
                        case "rotation" -> ROTATION;
                        case "scale" -> SCALE;
                        default -> -1;
                    };
                    String where = "bone '" + b.getKey() + "', channel " + g.getKey();
                    if (group < 0) {
                        throw new Fail(where + ": unknown channel group (expected location, rotation or scale)");
                    }
                    JsonObject axes = asObject(g.getValue(), g.getKey());
                    for (Map.Entry<String, JsonElement> a : axes.entrySet()) {
                        int axis = switch (a.getKey()) {
                            case "x" -> 0;
                            case "y" -> 1;
                            case "z" -> 2;
                            default -> -1;
                        };
                        String at = where + "." + a.getKey() + ": ";
                        if (axis < 0) {
                            throw new Fail(at + "unknown axis (expected x, y or z)");
                        }
                        ClipCurve c = curve(a.getValue(), a.getKey(), at, loop, (float) length);
                        if (c != null) {
                            channels[bone * 9 + group * 3 + axis] = c;
                        }
                    }
                }
            }
        }
        List<ClipEvent> events = new ArrayList<>();
        JsonArray ev = array(o, "events");
        if (ev != null) {
            if (ev.size() > MAX_EVENTS) {
                throw new Fail("events: " + ev.size() + " entries — the limit is " + MAX_EVENTS);
            }
            for (int i = 0; i < ev.size(); i++) {
                events.add(event(i, ev.get(i), length));
            }
        }
        return new EmoteClip(id, source, version, fps, (float) length, loop, (float) blendIn, (float) blendOut,
                channels, events, warnings);
    }

    private static ClipCurve curve(JsonElement e, String key, String at, boolean loop, float length) {
        if (!e.isJsonArray()) {
            throw new Fail(at + "'" + key + "' must be an array");
        }
        JsonArray keys = e.getAsJsonArray();
        int n = keys.size();
        if (n == 0) {
            return null;
        }
        float[] frames = new float[n], values = new float[n], left = new float[n * 2], right = new float[n * 2];
        int[] kinds = new int[n];
        for (int i = 0; i < n; i++) {
            if (!keys.get(i).isJsonObject()) {
                throw new Fail(at + "'" + i + "' must be an object");
            }
            JsonObject k = keys.get(i).getAsJsonObject();
            if (!k.has("frame")) {
                throw new Fail(at + "keyframe " + i + " has no 'frame'");
            }
            if (!k.has("value")) {
                throw new Fail(at + "keyframe " + i + " has no 'value'");
            }
            double f = numberIn(k, "frame", at), v = numberIn(k, "value", at);
            if (!Double.isFinite(f) || !Double.isFinite(v)) {
                throw new Fail(at + "keyframe " + i + " is not finite");
            }
            if (i > 0 && !(f > frames[i - 1])) {
                throw new Fail(at + "keyframes must be sorted and distinct: frame " + num(f) + " follows frame "
                        + num(frames[i - 1]));
            }
            frames[i] = (float) f;
            values[i] = (float) v;
            String interp = k.has("interp") ? stringIn(k, "interp", at).toUpperCase(Locale.ROOT) : "BEZIER";
            kinds[i] = switch (interp) {
                case "BEZIER" -> ClipCurve.BEZIER;
                case "LINEAR" -> ClipCurve.LINEAR;
                case "CONSTANT", "STEP" -> ClipCurve.CONSTANT;
                default -> throw new Fail(at + "keyframe " + i + " has unknown interp '" + k.get("interp").getAsString()
                        + "' (BEZIER, LINEAR or CONSTANT)");
            };
            if (kinds[i] == ClipCurve.BEZIER) {
                if (!k.has("left") || !k.has("right")) {
                    throw new Fail(at + "keyframe " + i + " is BEZIER but has no 'left'/'right' handle");
                }
                handle(k.get("left"), left, i, at);
                handle(k.get("right"), right, i, at);
            } else {
                left[i * 2] = right[i * 2] = frames[i];
                left[i * 2 + 1] = right[i * 2 + 1] = values[i];
            }
        }
        return new ClipCurve(frames, values, kinds, left, right, loop, length);
    }

    private static void handle(JsonElement e, float[] out, int i, String at) {
        if (!e.isJsonArray() || e.getAsJsonArray().size() != 2 || !isNumber(e.getAsJsonArray().get(0))
                || !isNumber(e.getAsJsonArray().get(1))) {
            throw new Fail(at + "keyframe " + i + " handles must be [frame, value] pairs");
        }
        double f = e.getAsJsonArray().get(0).getAsDouble(), v = e.getAsJsonArray().get(1).getAsDouble();
        if (!Double.isFinite(f) || !Double.isFinite(v)) {
            throw new Fail(at + "keyframe " + i + " is not finite");
        }
        out[i * 2] = (float) f;
        out[i * 2 + 1] = (float) v;
    }

    private static ClipEvent event(int i, JsonElement e, double length) {
        String at = "event " + i + ": ";
        if (!e.isJsonObject()) {
            throw new Fail(at + "'" + i + "' must be an object");
        }
        JsonObject o = e.getAsJsonObject();
        String rawType = stringIn(o, "type", at);
        String type = rawType == null ? "" : rawType.toLowerCase(Locale.ROOT);
        if (!Set.of("prop", "particle", "sound", "camera").contains(type)) {
            throw new Fail(at + "unknown type '" + rawType + "' (prop, particle, sound or camera)");
        }
        int bone = -1;
        String boneName = o.has("bone") ? stringIn(o, "bone", at) : null;
        if (boneName != null) {
            bone = Rig.index(boneName);
            if (bone < 0) {
                throw new Fail(at + "unknown bone '" + boneName + "'");
            }
        } else if (type.equals("prop") || type.equals("particle")) {
            throw new Fail(at + "a " + type + " event needs a 'bone'");
        }
        float from, to;
        if (type.equals("prop")) {
            if (!o.has("from") || !o.has("to")) {
                throw new Fail(at + "a prop event needs 'from' and 'to'");
            }
            from = (float) numberIn(o, "from", at);
            to = (float) numberIn(o, "to", at);
            if (to < from) {
                throw new Fail(at + "'to' (" + num(to) + ") is before 'from' (" + num(from) + ")");
            }
        } else {
            if (!o.has("frame")) {
                throw new Fail(at + "a " + type + " event needs a 'frame'");
            }
            from = to = (float) numberIn(o, "frame", at);
        }
        if (!(from >= 0 && from <= length + 0.0001)) {
            throw new Fail(at + "frame " + num(from) + " is outside 0.." + num(length));
        }
        String idKey = switch (type) {
            case "prop" -> "prop";
            case "particle" -> "effect";
            case "sound" -> "id";
            default -> null;
        };
        String id = null;
        if (idKey != null) {
            if (!o.has(idKey)) {
                throw new Fail(at + "missing '" + idKey + "'");
            }
            id = stringIn(o, idKey, at);
            if (!ID.matcher(id).matches() || id.contains("..")) {
                throw new Fail(at + "'" + id + "' is not a valid id (lower case [a-z0-9_.-], optionally namespace:path)");
            }
        }
        String hint = type.equals("camera") && o.has("hint") ? stringIn(o, "hint", at) : "";
        float[] off = triple(o, "offset", at), rot = triple(o, "rotation", at);
        float duration = o.has("duration") ? (float) numberIn(o, "duration", at) : 0;
        float volume = o.has("volume") ? (float) numberIn(o, "volume", at) : 1;
        float pitch = o.has("pitch") ? (float) numberIn(o, "pitch", at) : 1;
        return new ClipEvent(type, bone, from, to, id, hint, off[0], off[1], off[2], rot[0], rot[1], rot[2], duration,
                volume, pitch);
    }

    private static float[] triple(JsonObject o, String key, String at) {
        if (!o.has(key)) {
            return new float[3];
        }
        JsonElement e = o.get(key);
        if (!e.isJsonArray()) {
            throw new Fail(at + "'" + key + "' must be an array");
        }
        JsonArray a = e.getAsJsonArray();
        if (a.size() != 3) {
            throw new Fail(at + "'" + key + "' must have three components");
        }
        float[] out = new float[3];
        for (int i = 0; i < 3; i++) {
            if (!isNumber(a.get(i))) {
                throw new Fail(at + "'" + key + "' must be a number");
            }
            out[i] = a.get(i).getAsFloat();
        }
        return out;
    }

    private static boolean isNumber(JsonElement e) {
        return e != null && e.isJsonPrimitive() && e.getAsJsonPrimitive().isNumber();
    }

    private static String kindOf(JsonElement e) {
        if (e.isJsonArray()) {
            return "an array";
        }
        JsonPrimitive p = e.getAsJsonPrimitive();
        return p.isString() ? "a string" : p.isNumber() ? "a number" : "a boolean";
    }

    private static double number(JsonObject o, String key, double dflt) {
        return o.has(key) && !o.get(key).isJsonNull() ? numberIn(o, key, "") : dflt;
    }

    private static double numberIn(JsonObject o, String key, String at) {
        JsonElement e = o.get(key);
        if (!isNumber(e)) {
            throw new Fail(at + "'" + key + "' must be a number");
        }
        return e.getAsDouble();
    }

    private static String string(JsonObject o, String key, String dflt) {
        return o.has(key) && !o.get(key).isJsonNull() ? stringIn(o, key, "") : dflt;
    }

    private static String stringIn(JsonObject o, String key, String at) {
        JsonElement e = o.get(key);
        if (e == null || !e.isJsonPrimitive() || !e.getAsJsonPrimitive().isString()) {
            throw new Fail(at + "'" + key + "' must be a string");
        }
        return e.getAsString();
    }

    private static boolean bool(JsonObject o, String key, boolean dflt) {
        if (!o.has(key) || o.get(key).isJsonNull()) {
            return dflt;
        }
        JsonElement e = o.get(key);
        if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isBoolean()) {
            throw new Fail("'" + key + "' must be true or false");
        }
        return e.getAsBoolean();
    }

    private static JsonObject object(JsonObject o, String key) {
        return o.has(key) && !o.get(key).isJsonNull() ? asObject(o.get(key), key) : null;
    }

    private static JsonObject asObject(JsonElement e, String key) {
        if (!e.isJsonObject()) {
            throw new Fail("'" + key + "' must be an object");
        }
        return e.getAsJsonObject();
    }

    private static JsonArray array(JsonObject o, String key) {
        if (!o.has(key) || o.get(key).isJsonNull()) {
            return null;
        }
        if (!o.get(key).isJsonArray()) {
            throw new Fail("'" + key + "' must be an array");
        }
        return o.get(key).getAsJsonArray();
    }

    /** A number as messages show it: whole numbers without a point. */
    static String num(double v) {
        if (v == Math.rint(v) && Math.abs(v) < 1e15) {
            return Long.toString((long) v);
        }
        return Double.toString(v);
    }

    /** Writes every bone for a frame (defaults without a channel); body bones shown, prop and ground bones hidden. */
    public void evaluate(float frame, RigPose pose, int[] hints) {
        for (int b = 0; b < Rig.BONES; b++) {
            for (int g = 0; g < GROUPS; g++) {
                float[] target = g == LOCATION ? pose.loc : g == ROTATION ? pose.rot : pose.scale;
                float dflt = g == SCALE ? 1 : 0;
                for (int a = 0; a < 3; a++) {
                    int slot = b * 9 + g * 3 + a;
                    ClipCurve c = channels[slot];
                    target[b * 3 + a] = c == null ? dflt : c.evaluate(frame, hints, hintSlot[slot]);
                }
            }
            pose.visible[b] = Rig.isBody(b);
        }
    }

    public int[] newHints() {
        return new int[Math.max(1, hintCount)];
    }

    public boolean animates(int bone) {
        for (int i = 0; i < 9; i++) {
            if (channels[bone * 9 + i] != null) {
                return true;
            }
        }
        return false;
    }

    public ClipCurve channel(int bone, int group, int axis) {
        return channels[bone * 9 + group * 3 + axis];
    }

    public int eventCount() {
        return events.size();
    }

    public ClipEvent event(int i) {
        return events.get(i);
    }

    public List<ClipEvent> events() {
        return Collections.unmodifiableList(events);
    }

    public String id() {
        return id;
    }

    public String source() {
        return source;
    }

    public int formatVersion() {
        return formatVersion;
    }

    public int fps() {
        return fps;
    }

    public float length() {
        return length;
    }

    public boolean loop() {
        return loop;
    }

    public float blendIn() {
        return blendIn;
    }

    public float blendOut() {
        return blendOut;
    }

    public List<String> warnings() {
        return warnings;
    }
}

package dev.ostrel.client.emotes.anim;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.emotes.rig.RigMatrices;
import dev.ostrel.client.emotes.rig.RigVanillaPose;
import dev.ostrel.client.json.JsonNesting;
import java.util.ArrayList;
import java.util.List;

/** Reads first-generation emote documents (per-tick part keyframes with easings) into a choreography. */
public final class EmotecraftLoader {
    private EmotecraftLoader() {}

    public static final int CHANNELS = 43;
    static final String[] PARTS = {"head", "torso", "rightArm", "leftArm", "rightLeg", "leftLeg"};
    static final String[] AXES = {"x", "y", "z", "pitch", "yaw", "roll"};

    /** The document read: its choreography, end in ticks after the speed, and its flags. */
    public record Loaded(EmotePose.Choreography choreography, float endTicks, boolean loop, boolean raw) {}

    public static final class DocumentException extends Exception {
        public DocumentException(String message) {
            super(message);
        }
    }

    private record Key(float tick, float value, int easing) {}

    public static Loaded load(String text, float speed) throws DocumentException {
        try {
            return read(text, speed > 0 && Float.isFinite(speed) ? speed : 1);
        } catch (IllegalStateException | IllegalArgumentException | UnsupportedOperationException | ClassCastException
                | com.google.gson.JsonParseException | NullPointerException e) {
            throw new DocumentException("emotecraft document: " + e.getMessage());
        }
    }

    private static Loaded read(String text, float speed) throws DocumentException {
        if (text != null && !JsonNesting.within(text, JsonNesting.MAX_DEPTH)) {
            throw new DocumentException("emotecraft document: nests deeper than " + JsonNesting.MAX_DEPTH + " levels");
        }
        JsonElement rootEl = JsonParser.parseString(text);
        if (!rootEl.isJsonObject()) {
            throw new DocumentException("emotecraft document: not an object");
        }
        JsonObject root = rootEl.getAsJsonObject();
        if (!root.has("emote") || !root.get("emote").isJsonObject()) {
            throw new DocumentException("emotecraft document: missing 'emote'");
        }
        JsonObject emote = root.getAsJsonObject("emote");
        if (!emote.has("endTick")) {
            throw new DocumentException("emotecraft document: missing 'endTick'");
        }
        float end = emote.get("endTick").getAsFloat();
        if (!Float.isFinite(end)) {
            throw new DocumentException("emotecraft document: endTick is " + end);
        }
        boolean loop = flag(emote, "isLoop");
        float ret = emote.has("returnTick") ? emote.get("returnTick").getAsFloat() : 0;
        if (!Float.isFinite(ret)) {
            throw new DocumentException("emotecraft document: returnTick is " + ret);
        }
        ret = Math.max(0, Math.min(Math.max(0, end - 1), ret));
        boolean easingBefore = flag(emote, "isEasingBefore");
        boolean degrees = flag(emote, "degrees");
        if (!emote.has("moves") || !emote.get("moves").isJsonArray()) {
            throw new DocumentException("emotecraft document: missing 'moves'");
        }
        boolean raw = root.has("brunde") && root.get("brunde").isJsonObject() && flag(root.getAsJsonObject("brunde"), "raw");
        List<List<Key>> lists = new ArrayList<>();
        for (int c = 0; c < CHANNELS; c++) {
            lists.add(new ArrayList<>());
        }
        for (JsonElement mEl : emote.getAsJsonArray("moves")) {
            JsonObject move = mEl.getAsJsonObject();
            float tick = move.get("tick").getAsFloat();
            if (!Float.isFinite(tick)) {
                continue;
            }
            int easing = EmoteEasing.byName(move.has("easing") ? move.get("easing").getAsString() : "LINEAR");
            for (int p = 0; p < PARTS.length; p++) {
                String name = PARTS[p];
                if (p == 1 && !move.has("torso")) {
                    name = "body";
                }
                if (!move.has(name)) {
                    continue;
                }
                JsonObject part = move.getAsJsonObject(name);
                for (int a = 0; a < AXES.length; a++) {
                    if (part.has(AXES[a])) {
                        float v = part.get(AXES[a]).getAsFloat();
                        if (degrees && a >= 3) {
                            v = (float) (v * Math.PI / 180);
                        }
                        if (Float.isFinite(v)) {
                            lists.get(p * 6 + a).add(new Key(tick, v, easing));
                        }
                    }
                }
                if (part.has("bend")) {
                    float v = part.get("bend").getAsFloat();
                    if (Float.isFinite(v)) {
                        lists.get(36 + p).add(new Key(tick, v, easing));
                    }
                }
            }
            if (move.has("brunde") && move.get("brunde").isJsonObject()
                    && move.getAsJsonObject("brunde").has("dropY")) {
                float v = move.getAsJsonObject("brunde").get("dropY").getAsFloat();
                if (Float.isFinite(v)) {
                    lists.get(42).add(new Key(tick, v, easing));
                }
            }
        }
        Key[][] tracks = new Key[CHANNELS][];
        for (int c = 0; c < CHANNELS; c++) {
            List<Key> keys = new ArrayList<>(lists.get(c));
            keys.sort((x, y) -> Float.compare(x.tick, y.tick));
            List<Key> kept = new ArrayList<>();
            for (Key k : keys) {
                if (!kept.isEmpty() && kept.get(kept.size() - 1).tick == k.tick) {
                    kept.set(kept.size() - 1, k);
                } else {
                    kept.add(k);
                }
            }
            for (int i = 0; i < kept.size(); i++) {
                Key k = kept.get(i);
                if (k.easing != EmoteEasing.CONSTANT) {
                    continue;
                }
                float near = Float.POSITIVE_INFINITY;
                if (i > 0) {
                    near = Math.min(near, k.tick - kept.get(i - 1).tick);
                }
                if (i + 1 < kept.size()) {
                    near = Math.min(near, kept.get(i + 1).tick - k.tick);
                }
                if (near <= 3) {
                    kept.set(i, new Key(k.tick, k.value, EmoteEasing.LINEAR));
                }
            }
            tracks[c] = kept.isEmpty() ? null : kept.toArray(new Key[0]);
        }
        float endF = end, retF = ret;
        EmotePose.Choreography choreo = (pose, time) -> pose(tracks, pose, time * speed, endF, retF, loop, easingBefore, raw);
        return new Loaded(choreo, end / speed, loop, raw);
    }

    private static boolean flag(JsonObject o, String key) {
        return o.has(key) && !o.get(key).isJsonNull() && o.get(key).getAsBoolean();
    }

    static float channelDefault(int c) {
        return switch (c) {
            case 12 -> -5; case 13 -> 2; case 18 -> 5; case 19 -> 2;
            case 24 -> -1.9f; case 25 -> 12; case 26 -> 0.1f;
            case 30 -> 1.9f; case 31 -> 12; case 32 -> 0.1f;
            default -> 0;
        };
    }

    static float sample(Key[] keys, int channel, float t, boolean wrapped, float end, float ret, boolean easingBefore) {
        int k0 = -1;
        for (int i = 0; i < keys.length; i++) {
            if (keys[i].tick <= t) {
                k0 = i;
            } else {
                break;
            }
        }
        if (k0 < 0) {
            Key k1 = keys[0];
            if (wrapped) {
                Key last = keys[keys.length - 1];
                float at = last.tick - (end - ret);
                if (k1.tick <= at) {
                    return k1.value;
                }
                int easing = easingBefore ? k1.easing : last.easing;
                return blend(last.value, k1.value, easing, (t - at) / (k1.tick - at));
            }
            if (k1.tick <= 0) {
                return k1.value;
            }
            return blend(channelDefault(channel), k1.value, k1.easing, t / k1.tick);
        }
        if (k0 == keys.length - 1) {
            return keys[k0].value;
        }
        Key a = keys[k0], b = keys[k0 + 1];
        return blend(a.value, b.value, easingBefore ? b.easing : a.easing, (t - a.tick) / (b.tick - a.tick));
    }

    private static float blend(float from, float to, int easing, float progress) {
        return from + (to - from) * EmoteEasing.apply(easing, progress);
    }

    static void pose(Key[][] tracks, EmotePose pose, float t, float end, float ret, boolean loop, boolean easingBefore,
            boolean raw) {
        boolean wrapped = false;
        if (loop && t > end && end > ret) {
            t = ret + ((t - end) % (end - ret));
            wrapped = true;
        } else {
            t = Math.min(t, end);
        }
        for (int c = 0; c < CHANNELS; c++) {
            if (tracks[c] == null) {
                continue;
            }
            float v = sample(tracks[c], c, t, wrapped, end, ret, easingBefore);
            if (c < 36) {
                int part = c / 6, a = c % 6;
                pose.set(part, a < 3 ? a + 3 : a - 3, v);
            } else if (c == 37) {
                pose.bodyX += -0.5f * v;
            } else if (c == 38) {
                pose.rArmBend = v;
            } else if (c == 39) {
                pose.lArmBend = v;
            } else if (c == 40) {
                pose.rLegBend = v;
            } else if (c == 41) {
                pose.lLegBend = v;
            } else if (c == 42) {
                pose.dropY = v;
            }
        }
        if (!raw) {
            torsoRide(pose);
            footSnap(pose);
        }
    }

    /** Bending the torso carries the head and arms about the waist point. */
    static void torsoRide(EmotePose p) {
        if (Math.abs(p.bodyX) + Math.abs(p.bodyY) + Math.abs(p.bodyZ) < 0.001f) {
            return;
        }
        float[] q = new float[12];
        RigMatrices.rotationScale(p.bodyX, p.bodyY, p.bodyZ, 1, 1, 1, q, 0);
        float wx = p.bodyPX, wy = p.bodyPY + 12, wz = p.bodyPZ;
        float[] v = new float[3];
        rotate(q, 0, -12, 0, v);
        p.bodyPX = wx + v[0];
        p.bodyPY = wy + v[1];
        p.bodyPZ = wz + v[2];
        for (int part : new int[] {0, 2, 3}) {
            rotate(q, p.get(part, 3) - wx, p.get(part, 4) - wy, p.get(part, 5) - wz, v);
            p.set(part, 3, wx + v[0]);
            p.set(part, 4, wy + v[1]);
            p.set(part, 5, wz + v[2]);
        }
        float[] r = new float[3];
        for (int part : new int[] {2, 3}) {
            compose(q, p.get(part, 0), p.get(part, 1), p.get(part, 2), r);
            p.set(part, 0, r[0]);
            p.set(part, 1, r[1]);
            p.set(part, 2, r[2]);
        }
    }

    private static void rotate(float[] q, float x, float y, float z, float[] out) {
        out[0] = q[0] * x + q[1] * y + q[2] * z;
        out[1] = q[4] * x + q[5] * y + q[6] * z;
        out[2] = q[8] * x + q[9] * y + q[10] * z;
    }

    private static void compose(float[] q, float x, float y, float z, float[] out) {
        float[] own = new float[12];
        RigMatrices.rotationScale(x, y, z, 1, 1, 1, own, 0);
        float[] m = new float[12];
        RigMatrices.multiply(q, 0, own, 0, m, 0);
        float[] dec = new float[6];
        RigVanillaPose.decompose(new float[] {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]}, dec);
        out[0] = dec[0];
        out[1] = dec[1];
        out[2] = dec[2];
    }

    /** Lowers the body so the lower foot stands on the ground line (at most 6 pixels). */
    static void footSnap(EmotePose p) {
        double right = p.rLegPY + 6 * Math.cos(p.rLegX) + 6 * Math.cos(p.rLegX + p.rLegBend);
        double left = p.lLegPY + 6 * Math.cos(p.lLegX) + 6 * Math.cos(p.lLegX + p.lLegBend);
        double gap = 24 - Math.max(right, left);
        if (gap > 0.05) {
            p.dropY += (float) Math.min(gap, 6);
        }
    }
}

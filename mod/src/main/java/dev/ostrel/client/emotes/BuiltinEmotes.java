package dev.ostrel.client.emotes;

import dev.ostrel.client.emotes.Emote.Category;
import dev.ostrel.client.emotes.anim.EmoteEasing;
import dev.ostrel.client.emotes.anim.EmotePose;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** The emotes known before any manifest, and the five whose choreography lives in code. */
public final class BuiltinEmotes {
    private BuiltinEmotes() {}

    public static final List<EmoteMeta> DESCRIPTIONS = List.of(
            EmoteMeta.builtin("six_seven", "67", Category.DANCE, true, 13, false, 1),
            EmoteMeta.builtin("aura_farming", "Aura Farming", Category.DANCE, true, 110, false, 1),
            EmoteMeta.builtin("griddy", "Griddy", Category.DANCE, true, 9.6f, true, 1.25f),
            EmoteMeta.builtin("take_the_l", "Take the L", Category.DANCE, true, 18, false, 1),
            EmoteMeta.builtin("floss", "Floss", Category.DANCE, true, 16, false, 1),
            EmoteMeta.builtin("default_dance", "Default Dance", Category.DANCE, true, 96, false, 1),
            EmoteMeta.builtin("orange_justice", "Orange Justice", Category.DANCE, true, 64, false, 1),
            EmoteMeta.builtin("fresh", "Fresh", Category.DANCE, true, 104, false, 1),
            EmoteMeta.builtin("twerk", "Twerk", Category.DANCE, true, 8, false, 1),
            EmoteMeta.builtin("low_cortisol", "Low Cortisol", Category.DANCE, true, 90, false, 1),
            EmoteMeta.builtin("wave", "Wave", Category.GESTURE, false, 52, false, 1),
            EmoteMeta.builtin("dab", "Dab", Category.GESTURE, false, 60, false, 1),
            EmoteMeta.builtin("blow_kiss", "Blow Kiss", Category.GESTURE, false, 46, false, 1),
            EmoteMeta.builtin("facepalm", "Facepalm", Category.GESTURE, false, 76, false, 1),
            EmoteMeta.builtin("t_pose", "T-Pose", Category.GESTURE, true, 40, false, 1),
            EmoteMeta.builtin("sit", "Sit", Category.GESTURE, true, 40, false, 1));

    public static final List<String> DEFAULT_WHEEL = List.of("six_seven", "griddy", "take_the_l", "twerk",
            "aura_farming", "sit", "floss", "wave");

    /** The built-in emotes by id, in table order. */
    public static final Map<String, Emote> EMOTES;

    static {
        Map<String, EmotePose.Choreography> code = Map.of("six_seven", BuiltinEmotes::sixSeven, "wave",
                BuiltinEmotes::wave, "facepalm", BuiltinEmotes::facepalm, "t_pose", BuiltinEmotes::tPose, "sit",
                BuiltinEmotes::sit);
        Map<String, Emote> m = new LinkedHashMap<>();
        for (EmoteMeta d : DESCRIPTIONS) {
            EmotePose.Choreography c = code.get(d.id());
            if (c != null) {
                m.put(d.id(), new Emote(d.id(), d.name(), d.category(), d.loops(), d.durationTicks(), d.autoWalk(), c));
            }
        }
        EMOTES = java.util.Collections.unmodifiableMap(m);
    }

    static float smooth(float x) {
        return EmoteEasing.smooth(x);
    }

    static float ramp(float t, float a, float b) {
        return smooth((t - a) / (b - a));
    }

    static float phase(float t, float p) {
        float f = t / p;
        f -= (float) Math.floor(f);
        return (float) (f * 2 * Math.PI);
    }

    static float bounce(float x) {
        return (float) Math.abs(Math.sin(x));
    }

    static float easeOutBack(float x) {
        float c = Math.max(0, Math.min(1, x)) - 1;
        return 1 + 2.70158f * c * c * c + 1.70158f * c * c;
    }

    /** keys are tick, value pairs: the first value before, a smooth blend between, the last value after. */
    static float once(float t, float... keys) {
        if (t <= keys[0]) {
            return keys[1];
        }
        for (int i = 0; i + 2 < keys.length; i += 2) {
            if (t < keys[i + 2]) {
                float f = (t - keys[i]) / (keys[i + 2] - keys[i]);
                return keys[i + 1] + (keys[i + 3] - keys[i + 1]) * smooth(f);
            }
        }
        return keys[keys.length - 1];
    }

    /** Like once, over a period: after the last key it blends to the first key one period later. */
    static float loop(float t, float period, float... keys) {
        t = t % period;
        if (t < 0) {
            t += period;
        }
        int n = keys.length / 2;
        float firstT = keys[0], lastT = keys[(n - 1) * 2];
        if (t < firstT) {
            float from = lastT - period;
            return keys[(n - 1) * 2 + 1] + (keys[1] - keys[(n - 1) * 2 + 1]) * smooth((t - from) / (firstT - from));
        }
        if (t >= lastT) {
            float to = firstT + period;
            return keys[(n - 1) * 2 + 1] + (keys[1] - keys[(n - 1) * 2 + 1]) * smooth((t - lastT) / (to - lastT));
        }
        return once(t, keys);
    }

    static void wave(EmotePose p, float t) {
        float out = 1 - ramp(t, 44, 52);
        float a = easeOutBack(t / 6) * out;
        float wiggle = (float) Math.sin(1.1 * t) * 0.26f * ramp(t, 5, 9) * (1 - ramp(t, 38, 44));
        p.rArmZ = 2.2f * a + wiggle;
        p.rArmX = -0.15f * a;
        p.rArmBend = -0.85f * a;
        p.lArmZ = -0.04f;
        p.bodyZ = -0.07f * a;
        p.headZ = -0.11f * a;
        p.headY = -0.1f * a;
        p.headX = (float) Math.sin(0.4 * t) * 0.03f * a;
        p.dropY = bounce(0.4f * t) * 0.25f * a;
        p.rLegBend = 0.12f * a;
        p.lLegBend = 0.12f * a;
    }

    static void tPose(EmotePose p, float t) {
        float s = smooth(t / 3);
        p.rArmZ = (float) (Math.PI / 2) * s;
        p.lArmZ = (float) (-Math.PI / 2) * s;
    }

    static void sit(EmotePose p, float t) {
        float s = smooth(t / 5);
        float b = (float) Math.sin(phase(t, 40)) * 0.012f;
        p.dropY = 10.8f * s;
        p.rLegX = p.lLegX = -1.42f * s;
        p.rLegBend = p.lLegBend = 0.4f * s;
        p.rLegY = 0.22f * s;
        p.lLegY = -0.22f * s;
        p.rArmX = p.lArmX = -0.55f * s;
        p.rArmBend = p.lArmBend = -0.55f * s;
        p.rArmZ = 0.1f * s + b;
        p.lArmZ = -0.1f * s - b;
        p.bodyX = 0.08f * s;
        p.headY = (float) Math.sin(phase(t, 140)) * 0.34f * s;
        p.headX = (0.05f + (float) Math.sin(phase(t, 56)) * 0.03f) * s;
    }

    static void facepalm(EmotePose p, float t) {
        float s = smooth(t / 5) * (1 - ramp(t, 64, 76));
        p.rArmX = once(t, 0, 0, 5, -1.78f, 9, -1.65f, 60, -1.45f, 74, 0);
        p.rArmBend = once(t, 0, 0, 5, -1.55f, 60, -1.35f, 72, 0);
        p.rArmZ = 0.35f * s;
        p.headX = once(t, 0, 0, 5, 0.1f, 9, 0.45f, 60, 0.38f, 74, 0);
        p.headY = (float) Math.sin(0.35 * t) * 0.17f * ramp(t, 12, 20) * (1 - ramp(t, 50, 62));
        p.bodyX = once(t, 0, 0, 12, 0.12f, 60, 0.16f, 74, 0);
        p.dropY = 0.7f * s;
        p.rLegBend = p.lLegBend = 0.2f * s;
        p.lArmX = -0.2f * s;
        p.lArmZ = 0.06f * s;
    }

    static void sixSeven(EmotePose p, float t) {
        float s = smooth(t / 3);
        p.rArmBend = loop(t, 13, 0, -1.6f, 4.5f, -1.55f, 6.5f, -0.6f, 11, -0.55f) * s;
        p.lArmBend = loop(t, 13, 0, -0.6f, 4.5f, -0.55f, 6.5f, -1.6f, 11, -1.55f) * s;
        p.rArmX = p.lArmX = -0.22f * s;
        p.rArmZ = 0.12f * s;
        p.lArmZ = -0.12f * s;
        float w = (float) Math.sin(phase(t, 13));
        p.headZ = -0.09f * w * s;
        p.headY = -0.1f * w * s;
        p.bodyZ = -0.05f * w * s;
        p.dropY = bounce(phase(t, 13)) * 0.35f * s;
        p.rLegBend = p.lLegBend = 0.1f * s;
    }
}

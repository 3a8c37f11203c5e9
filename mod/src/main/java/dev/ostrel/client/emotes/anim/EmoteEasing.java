package dev.ostrel.client.emotes.anim;

import java.util.List;
import java.util.Locale;

/** The easings of first-generation emote documents, by name (with or without the leading "EASE"). */
public final class EmoteEasing {
    private EmoteEasing() {}

    public static final int LINEAR = 0, CONSTANT = 1;
    static final List<String> NAMES = List.of("LINEAR", "CONSTANT", "EASEINSINE", "EASEOUTSINE", "EASEINOUTSINE",
            "EASEINQUAD", "EASEOUTQUAD", "EASEINOUTQUAD", "EASEINCUBIC", "EASEOUTCUBIC", "EASEINOUTCUBIC",
            "EASEINQUART", "EASEOUTQUART", "EASEINOUTQUART", "EASEINQUINT", "EASEOUTQUINT", "EASEINOUTQUINT",
            "EASEINEXPO", "EASEOUTEXPO", "EASEINOUTEXPO", "EASEINCIRC", "EASEOUTCIRC", "EASEINOUTCIRC", "EASEINBACK",
            "EASEOUTBACK", "EASEINOUTBACK");

    /** The easing's number; an unknown name is LINEAR. */
    public static int byName(String name) {
        if (name == null) {
            return LINEAR;
        }
        String n = name.trim().toUpperCase(Locale.ROOT);
        int i = NAMES.indexOf(n);
        if (i < 0) {
            i = NAMES.indexOf("EASE" + n);
        }
        return Math.max(i, LINEAR);
    }

    /** The smoothstep x^2 (3 - 2x) of x clamped to 0..1. */
    public static float smooth(float x) {
        float c = Math.max(0, Math.min(1, x));
        return c * c * (3 - 2 * c);
    }

    public static float apply(int easing, float progress) {
        double p = Math.max(0, Math.min(1, progress));
        final double c1 = 1.70158, c3 = c1 + 1;
        double r = switch (easing) {
            case CONSTANT -> p < 1 ? 0 : 1;
            case 2 -> 1 - Math.cos(p * Math.PI / 2);
            case 3 -> Math.sin(p * Math.PI / 2);
            case 4 -> -(Math.cos(Math.PI * p) - 1) / 2;
            case 5 -> p * p;
            case 6 -> 1 - (1 - p) * (1 - p);
            case 7 -> p < 0.5 ? 2 * p * p : 1 - Math.pow(-2 * p + 2, 2) / 2;
            case 8 -> p * p * p;
            case 9 -> 1 - Math.pow(1 - p, 3);
            case 10 -> p < 0.5 ? 4 * p * p * p : 1 - Math.pow(-2 * p + 2, 3) / 2;
            case 11 -> p * p * p * p;
            case 12 -> 1 - Math.pow(1 - p, 4);
            case 13 -> p < 0.5 ? 8 * Math.pow(p, 4) : 1 - Math.pow(-2 * p + 2, 4) / 2;
            case 14 -> Math.pow(p, 5);
            case 15 -> 1 - Math.pow(1 - p, 5);
            case 16 -> p < 0.5 ? 16 * Math.pow(p, 5) : 1 - Math.pow(-2 * p + 2, 5) / 2;
            case 17 -> p == 0 ? 0 : Math.pow(2, 10 * p - 10);
            case 18 -> p == 1 ? 1 : 1 - Math.pow(2, -10 * p);
            case 19 -> p == 0 ? 0 : p == 1 ? 1 : p < 0.5 ? Math.pow(2, 20 * p - 10) / 2 : (2 - Math.pow(2, -20 * p + 10)) / 2;
            case 20 -> 1 - Math.sqrt(1 - p * p);
            case 21 -> Math.sqrt(1 - Math.pow(p - 1, 2));
            case 22 -> p < 0.5 ? (1 - Math.sqrt(1 - Math.pow(2 * p, 2))) / 2 : (Math.sqrt(1 - Math.pow(-2 * p + 2, 2)) + 1) / 2;
            case 23 -> c3 * p * p * p - c1 * p * p;
            case 24 -> 1 + c3 * Math.pow(p - 1, 3) + c1 * Math.pow(p - 1, 2);
            case 25 -> p < 0.5 ? (Math.pow(2 * p, 2) * (7.189819 * p - 2.594909)) / 2
                    : (Math.pow(2 * p - 2, 2) * (3.594909 * (p * 2 - 2) + 2.594909) + 2) / 2;
            default -> p;
        };
        return (float) r;
    }
}

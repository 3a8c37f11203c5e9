package dev.ostrel.client.bedrock.animation;

import java.util.Locale;
import java.util.Optional;
import java.util.StringJoiner;

/** The easing curves of keyframes and transitions; each maps 0..1 onto 0..1. */
public enum Easing {
    LINEAR("linear"), STEP("step"),
    IN_SINE("easeInSine"), OUT_SINE("easeOutSine"), IN_OUT_SINE("easeInOutSine"),
    IN_QUAD("easeInQuad"), OUT_QUAD("easeOutQuad"), IN_OUT_QUAD("easeInOutQuad"),
    IN_CUBIC("easeInCubic"), OUT_CUBIC("easeOutCubic"), IN_OUT_CUBIC("easeInOutCubic"),
    IN_QUART("easeInQuart"), OUT_QUART("easeOutQuart"), IN_OUT_QUART("easeInOutQuart"),
    IN_QUINT("easeInQuint"), OUT_QUINT("easeOutQuint"), IN_OUT_QUINT("easeInOutQuint"),
    IN_EXPO("easeInExpo"), OUT_EXPO("easeOutExpo"), IN_OUT_EXPO("easeInOutExpo"),
    IN_CIRC("easeInCirc"), OUT_CIRC("easeOutCirc"), IN_OUT_CIRC("easeInOutCirc"),
    IN_BACK("easeInBack"), OUT_BACK("easeOutBack"), IN_OUT_BACK("easeInOutBack"),
    IN_ELASTIC("easeInElastic"), OUT_ELASTIC("easeOutElastic"), IN_OUT_ELASTIC("easeInOutElastic"),
    IN_BOUNCE("easeInBounce"), OUT_BOUNCE("easeOutBounce"), IN_OUT_BOUNCE("easeInOutBounce");

    private static final double C1 = 1.70158;
    private static final double C2 = 2.5949095;
    private static final double C3 = 2.70158;
    private static final double C4 = 2.0943951023931953;
    private static final double C5 = 1.3962634015954636;
    private static final double BN = 7.5625;
    private static final double BD = 2.75;
    private static final String KNOWN;

    static {
        StringJoiner j = new StringJoiner(", ");
        for (Easing e : values()) {
            j.add(e.jsonName);
        }
        KNOWN = j.toString();
    }

    private final String jsonName;

    Easing(String jsonName) {
        this.jsonName = jsonName;
    }

    public String jsonName() {
        return jsonName;
    }

    /** The 32 names in table order, joined by ", ", for messages. */
    public static String knownNames() {
        return KNOWN;
    }

    /** Finds an easing by name, ignoring '_', '-', ' ' and letter case. */
    public static Optional<Easing> lookup(String name) {
        if (name == null) {
            return Optional.empty();
        }
        String n = name.replace("_", "").replace("-", "").replace(" ", "").toLowerCase(Locale.ROOT);
        if (n.equals("none")) {
            return Optional.of(LINEAR);
        }
        if (n.equals("constant")) {
            return Optional.of(STEP);
        }
        for (Easing e : values()) {
            if (e.jsonName.toLowerCase(Locale.ROOT).equals(n)) {
                return Optional.of(e);
            }
        }
        return Optional.empty();
    }

    public float apply(double x) {
        if (x <= 0) {
            return 0;
        }
        if (x >= 1) {
            return 1;
        }
        return (float) curve(x);
    }

    private double curve(double x) {
        return switch (this) {
            case LINEAR -> x;
            case STEP -> 0;
            case IN_SINE -> 1 - Math.cos(Math.PI * x / 2);
            case OUT_SINE -> Math.sin(Math.PI * x / 2);
            case IN_OUT_SINE -> -(Math.cos(Math.PI * x) - 1) / 2;
            case IN_QUAD -> x * x;
            case OUT_QUAD -> 1 - (1 - x) * (1 - x);
            case IN_OUT_QUAD -> x < 0.5 ? 2 * x * x : 1 - Math.pow(-2 * x + 2, 2) / 2;
            case IN_CUBIC -> x * x * x;
            case OUT_CUBIC -> 1 - Math.pow(1 - x, 3);
            case IN_OUT_CUBIC -> x < 0.5 ? 4 * x * x * x : 1 - Math.pow(-2 * x + 2, 3) / 2;
            case IN_QUART -> Math.pow(x, 4);
            case OUT_QUART -> 1 - Math.pow(1 - x, 4);
            case IN_OUT_QUART -> x < 0.5 ? 8 * Math.pow(x, 4) : 1 - Math.pow(-2 * x + 2, 4) / 2;
            case IN_QUINT -> Math.pow(x, 5);
            case OUT_QUINT -> 1 - Math.pow(1 - x, 5);
            case IN_OUT_QUINT -> x < 0.5 ? 16 * Math.pow(x, 5) : 1 - Math.pow(-2 * x + 2, 5) / 2;
            case IN_EXPO -> Math.pow(2, 10 * x - 10);
            case OUT_EXPO -> 1 - Math.pow(2, -10 * x);
            case IN_OUT_EXPO -> x < 0.5 ? Math.pow(2, 20 * x - 10) / 2 : (2 - Math.pow(2, -20 * x + 10)) / 2;
            case IN_CIRC -> 1 - Math.sqrt(1 - x * x);
            case OUT_CIRC -> Math.sqrt(1 - (x - 1) * (x - 1));
            case IN_OUT_CIRC -> x < 0.5 ? (1 - Math.sqrt(1 - 4 * x * x)) / 2
                    : (Math.sqrt(1 - Math.pow(-2 * x + 2, 2)) + 1) / 2;
            case IN_BACK -> C3 * x * x * x - C1 * x * x;
            case OUT_BACK -> 1 + C3 * Math.pow(x - 1, 3) + C1 * Math.pow(x - 1, 2);
            case IN_OUT_BACK -> x < 0.5 ? (Math.pow(2 * x, 2) * ((C2 + 1) * 2 * x - C2)) / 2
                    : (Math.pow(2 * x - 2, 2) * ((C2 + 1) * (2 * x - 2) + C2) + 2) / 2;
            case IN_ELASTIC -> -Math.pow(2, 10 * x - 10) * Math.sin((10 * x - 10.75) * C4);
            case OUT_ELASTIC -> Math.pow(2, -10 * x) * Math.sin((10 * x - 0.75) * C4) + 1;
            case IN_OUT_ELASTIC -> x < 0.5 ? -(Math.pow(2, 20 * x - 10) * Math.sin((20 * x - 11.125) * C5)) / 2
                    : (Math.pow(2, -20 * x + 10) * Math.sin((20 * x - 11.125) * C5)) / 2 + 1;
            case IN_BOUNCE -> 1 - bounceOut(1 - x);
            case OUT_BOUNCE -> bounceOut(x);
            case IN_OUT_BOUNCE -> x < 0.5 ? (1 - bounceOut(1 - 2 * x)) / 2 : (1 + bounceOut(2 * x - 1)) / 2;
        };
    }

    private static double bounceOut(double x) {
        if (x < 1 / BD) {
            return BN * x * x;
        } else if (x < 2 / BD) {
            x -= 1.5 / BD;
            return BN * x * x + 0.75;
        } else if (x < 2.5 / BD) {
            x -= 2.25 / BD;
            return BN * x * x + 0.9375;
        }
        x -= 2.625 / BD;
        return BN * x * x + 0.984375;
    }
}

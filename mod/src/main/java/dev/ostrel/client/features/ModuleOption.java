package dev.ostrel.client.features;

import java.util.List;
import java.util.Locale;

/** One typed option of a module; values are stored as text. */
public final class ModuleOption {
    public enum Kind { BOOL, CHOICE, SLIDER }

    private final Kind kind;
    private final String key;
    private final String label;
    private final String defaultValue;
    private final List<String> choices;
    private final double min;
    private final double max;
    private final double step;
    private final String unit;

    private ModuleOption(Kind kind, String key, String label, String defaultValue, List<String> choices,
                         double min, double max, double step, String unit) {
        this.kind = kind;
        this.key = key;
        this.label = label;
        this.defaultValue = defaultValue;
        this.choices = choices;
        this.min = min;
        this.max = max;
        this.step = step;
        this.unit = unit;
    }

    public static ModuleOption bool(String key, String label, boolean def) {
        return new ModuleOption(Kind.BOOL, key, label, Boolean.toString(def), List.of(), 0, 0, 0, "");
    }

    public static ModuleOption choice(String key, String label, String def, String... choices) {
        return new ModuleOption(Kind.CHOICE, key, label, def, List.of(choices), 0, 0, 0, "");
    }

    public static ModuleOption slider(String key, String label, double def, double min, double max, double step,
                                      String unit) {
        ModuleOption probe = new ModuleOption(Kind.SLIDER, key, label, "", List.of(), min, max, step, unit);
        return new ModuleOption(Kind.SLIDER, key, label, probe.store(def), List.of(), min, max, step, unit);
    }

    public Kind kind() {
        return kind;
    }

    public String key() {
        return key;
    }

    public String label() {
        return label;
    }

    public String defaultValue() {
        return defaultValue;
    }

    public List<String> choices() {
        return choices;
    }

    public double min() {
        return min;
    }

    public double max() {
        return max;
    }

    public double step() {
        return step;
    }

    public String unit() {
        return unit;
    }

    public double snap(double v) {
        double c = Math.max(min, Math.min(max, v));
        if (step > 0) {
            c = min + Math.round((c - min) / step) * step;
            c = Math.max(min, Math.min(max, c));
        }
        return c;
    }

    /** Reads a slider text: trailing non-digits are cut ("1.5×", "50%"); bad text gives the default. */
    public double parse(String text) {
        double def = defaultNumber();
        if (text == null || text.isEmpty()) {
            return snap(def);
        }
        int end = text.length();
        while (end > 0 && !Character.isDigit(text.charAt(end - 1))) {
            end--;
        }
        try {
            return snap(Double.parseDouble(text.substring(0, end).trim()));
        } catch (NumberFormatException e) {
            return snap(def);
        }
    }

    private double defaultNumber() {
        try {
            return Double.parseDouble(defaultValue);
        } catch (NumberFormatException e) {
            return min;
        }
    }

    public String store(double v) {
        boolean whole = Math.abs(v - Math.rint(v)) < 0.0001;
        boolean wholeStep = Math.abs(step - Math.rint(step)) < 0.0001;
        if (whole && (wholeStep || step == 0)) {
            return Long.toString(Math.round(v));
        }
        return String.format(Locale.ROOT, "%.1f", v);
    }

    public String display(double v) {
        return store(v) + unit;
    }
}

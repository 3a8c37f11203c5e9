package dev.ostrel.client.cosmetics.data;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonPrimitive;
import java.util.Locale;
import java.util.regex.Pattern;

/** One player-adjustable option of a data piece: a float range, a switch or a colour. */
public final class CosmeticOption {
    public enum Type { FLOAT, BOOL, COLOR }

    static final Pattern NAME = Pattern.compile("[a-z][a-z0-9_]{0,31}");

    public final String name;
    public final String label;
    public final Type type;
    public final double min;
    public final double max;
    /** Float or bool default (1/0), or the colour default (low 24 bits). */
    public final double defaultValue;

    private CosmeticOption(String name, String label, Type type, double min, double max, double def) {
        this.name = name;
        this.label = label;
        this.type = type;
        this.min = min;
        this.max = max;
        this.defaultValue = def;
    }

    static CosmeticOption parse(String source, String name, JsonElement e) {
        if (!NAME.matcher(name).matches()) {
            throw new DefinitionException(source, "option name '" + name + "' must be lower_snake_case, 1–32 chars");
        }
        if (!(e instanceof JsonObject o)) {
            throw new DefinitionException(source, "option '" + name + "' must be an object");
        }
        Type type = null;
        if (o.get("type") instanceof JsonPrimitive p && p.isString()) {
            switch (p.getAsString().trim().toLowerCase(Locale.ROOT)) {
                case "float", "number", "slider" -> type = Type.FLOAT;
                case "bool", "boolean", "toggle" -> type = Type.BOOL;
                case "color", "colour" -> type = Type.COLOR;
                default -> type = null;
            }
        }
        if (type == null) {
            throw new DefinitionException(source, "option '" + name + "' has no usable type (float | bool | color)");
        }
        String label = o.has("label") && !o.get("label").isJsonNull() ? o.get("label").getAsString() : "";
        if (label.isBlank()) {
            label = prettify(name);
        }
        JsonElement d = o.get("default");
        boolean hasDefault = d != null && !d.isJsonNull();
        switch (type) {
            case FLOAT: {
                double min = o.has("min") ? o.get("min").getAsDouble() : 0;
                double max = o.has("max") ? o.get("max").getAsDouble() : 1;
                if (!(max > min)) {
                    throw new DefinitionException(source, "option '" + name + "' has an empty range (min "
                            + trim(min, "%.3f") + ", max " + trim(max, "%.3f") + ")");
                }
                double def = hasDefault ? d.getAsDouble() : (min + max) / 2;
                return new CosmeticOption(name, label, type, min, max, Math.max(min, Math.min(max, def)));
            }
            case BOOL:
                return new CosmeticOption(name, label, type, 0, 1, hasDefault && d.getAsBoolean() ? 1 : 0);
            default: {
                int def = 0xFFFFFF;
                if (hasDefault) {
                    JsonPrimitive p = d.getAsJsonPrimitive();
                    String text = p.isNumber() ? Long.toString(p.getAsLong()) : p.getAsString();
                    def = parseRgb(text, 0xFFFFFF);
                }
                return new CosmeticOption(name, label, type, 0, 0xFFFFFF, def);
            }
        }
    }

    static String prettify(String name) {
        StringBuilder sb = new StringBuilder();
        boolean start = true;
        for (char c : name.replace('_', ' ').toCharArray()) {
            sb.append(start ? Character.toUpperCase(c) : c);
            start = c == ' ';
        }
        return sb.toString();
    }

    /**
     * The colour text rule: trim, drop one "#", up to six hex digits read as hex, otherwise an
     * integer (decimal, 0x or #); low 24 bits kept; the fallback when unreadable.
     */
    public static int parseRgb(String text, int fallback) {
        if (text == null) {
            return fallback;
        }
        String t = text.trim();
        if (t.startsWith("#")) {
            t = t.substring(1);
        }
        if (!t.isEmpty() && t.length() <= 6 && t.chars().allMatch(c -> Character.digit(c, 16) >= 0)) {
            return Integer.parseInt(t, 16) & 0xFFFFFF;
        }
        try {
            return (int) (Long.decode(t) & 0xFFFFFF);
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    private static String trim(double v, String format) {
        String s = String.format(Locale.ROOT, format, v);
        if (s.contains(".")) {
            s = s.replaceAll("0+$", "");
            if (s.endsWith(".")) {
                s = s.substring(0, s.length() - 1);
            }
        }
        return s;
    }

    /** The stored text of a value ("0.5", "true", "#ff8800"). */
    public String store(double value) {
        return switch (type) {
            case FLOAT -> trim(Math.max(min, Math.min(max, value)), "%.3f");
            case BOOL -> value != 0 ? "true" : "false";
            case COLOR -> String.format(Locale.ROOT, "#%06x", ((int) value) & 0xFFFFFF);
        };
    }

    /** The text the wardrobe shows ("0.50" trimmed, "On", "#FF8800"). */
    public String show(double value) {
        return switch (type) {
            case FLOAT -> trim(value, "%.2f");
            case BOOL -> value != 0 ? "On" : "Off";
            case COLOR -> String.format(Locale.ROOT, "#%06X", ((int) value) & 0xFFFFFF);
        };
    }

    /** Reads a stored text back; missing or blank gives the default. */
    public double parse(String stored) {
        if (stored == null || stored.isBlank()) {
            return defaultValue;
        }
        switch (type) {
            case FLOAT:
                try {
                    double v = Double.parseDouble(stored.trim());
                    return Double.isNaN(v) ? defaultValue : Math.max(min, Math.min(max, v));
                } catch (NumberFormatException e) {
                    return defaultValue;
                }
            case BOOL:
                return stored.trim().equalsIgnoreCase("true") ? 1 : 0;
            default:
                return parseRgb(stored, (int) defaultValue);
        }
    }
}

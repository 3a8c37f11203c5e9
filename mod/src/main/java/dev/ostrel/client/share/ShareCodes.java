package dev.ostrel.client.share;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.HudAnchor;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.features.WidgetPlacement;
import java.io.ByteArrayOutputStream;
import java.math.BigDecimal;
import java.math.RoundingMode;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.zip.DataFormatException;
import java.util.zip.Deflater;
import java.util.zip.Inflater;

/** The text form shared by layout and profile codes, and the module entry both carry. */
public final class ShareCodes {
    private ShareCodes() {}

    public static final int MAX_JSON = 65_536;
    public static final float MAX_OFFSET = 4096f;
    public static final int MAX_VALUE_CHARS = 64;

    /** Thrown for text that is not a readable code. */
    public static final class NotACode extends Exception {
        NotACode(String message) {
            super(message);
        }
    }

    public static String encode(String prefix, JsonObject doc) {
        return encodeText(prefix, doc.toString());
    }

    static String encodeText(String prefix, String json) {
        byte[] raw = json.getBytes(StandardCharsets.UTF_8);
        Deflater d = new Deflater(9);
        d.setInput(raw);
        d.finish();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buf = new byte[4096];
        while (!d.finished()) {
            out.write(buf, 0, d.deflate(buf));
        }
        d.end();
        return prefix + Base64.getUrlEncoder().withoutPadding().encodeToString(out.toByteArray());
    }

    /** Reads a code written with {@code prefix} or {@code earlierPrefix}; the JSON is capped at 64 KiB. */
    public static JsonObject decode(String text, String prefix, String earlierPrefix, String tooLarge)
            throws NotACode {
        if (text == null) {
            throw new NotACode("no text");
        }
        String t = text.trim();
        String body;
        if (t.startsWith(prefix)) {
            body = t.substring(prefix.length());
        } else if (t.startsWith(earlierPrefix)) {
            body = t.substring(earlierPrefix.length());
        } else {
            throw new NotACode("no prefix");
        }
        byte[] packed;
        try {
            packed = Base64.getUrlDecoder().decode(body);
        } catch (IllegalArgumentException e) {
            throw new NotACode("bad base64");
        }
        Inflater inf = new Inflater();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            inf.setInput(packed);
            byte[] buf = new byte[8192];
            while (!inf.finished()) {
                int n = inf.inflate(buf);
                if (n == 0 && (inf.needsInput() || inf.needsDictionary())) {
                    break;
                }
                if (out.size() + n > MAX_JSON) {
                    throw new NotACode(tooLarge);
                }
                out.write(buf, 0, n);
                if (n == 0) {
                    break;
                }
            }
        } catch (DataFormatException e) {
            throw new NotACode("corrupt stream");
        } finally {
            inf.end();
        }
        try {
            JsonElement e = JsonParser.parseString(out.toString(StandardCharsets.UTF_8));
            if (!e.isJsonObject()) {
                throw new NotACode("not an object");
            }
            return e.getAsJsonObject();
        } catch (RuntimeException e) {
            throw new NotACode("bad json");
        }
    }

    /** After applying entries without writing: one write, then the toggled modules hear of their new state. */
    public static void commit(FeaturesConfig cfg, int applied, java.util.List<Module> toggled) {
        if (applied > 0) {
            cfg.persist();
            for (Module m : toggled) {
                m.onToggled(cfg.enabled(m.id()));
            }
        }
    }

    /** The entry of one module: "on", the stored placement, options that differ from their defaults. */
    public static JsonObject exportEntry(FeaturesConfig cfg, Module m) {
        JsonObject e = new JsonObject();
        e.addProperty("on", cfg.enabled(m.id()));
        if (m instanceof HudModule h && cfg.hasPlacement(m.id())) {
            WidgetPlacement p = cfg.placement(h);
            e.addProperty("anchor", p.anchor.key());
            e.addProperty("x", round1(p.x));
            e.addProperty("y", round1(p.y));
            e.addProperty("scale", round1(p.scale));
        }
        JsonObject opts = new JsonObject();
        for (ModuleOption o : m.optionList()) {
            String v = cfg.option(m, o.key());
            if (!v.equals(o.defaultValue())) {
                opts.addProperty(o.key(), v);
            }
        }
        if (opts.size() > 0) {
            e.add("options", opts);
        }
        return e;
    }

    static double round1(float v) {
        return new BigDecimal(Float.toString(v)).setScale(1, RoundingMode.HALF_UP).doubleValue();
    }

    /** "on" read as a boolean when it is a JSON primitive, else null (unchanged). */
    public static Boolean readOn(JsonObject e) {
        JsonElement on = e.get("on");
        if (on == null || !on.isJsonPrimitive()) {
            return null;
        }
        JsonPrimitive p = on.getAsJsonPrimitive();
        if (p.isBoolean()) {
            return p.getAsBoolean();
        }
        return Boolean.parseBoolean(p.getAsString());
    }

    /** The placement of an entry, clamped; null when the entry has no "anchor". */
    public static WidgetPlacement readPlacement(JsonObject e, HudModule m) {
        JsonElement a = e.get("anchor");
        if (a == null || !a.isJsonPrimitive()) {
            return null;
        }
        HudAnchor anchor = HudAnchor.byKey(a.getAsString());
        if (anchor == null) {
            anchor = m.defaultAnchor();
        }
        float x = clamp(number(e, "x", 16), -MAX_OFFSET, MAX_OFFSET);
        float y = clamp(number(e, "y", 16), -MAX_OFFSET, MAX_OFFSET);
        float scale = clamp(number(e, "scale", 1), 0.5f, 3f);
        return new WidgetPlacement(anchor, x, y, scale);
    }

    private static double number(JsonObject e, String key, double def) {
        JsonElement v = e.get(key);
        if (v == null || !v.isJsonPrimitive()) {
            return def;
        }
        try {
            return Double.parseDouble(v.getAsString().trim());
        } catch (NumberFormatException ex) {
            return Double.NaN;
        }
    }

    static float clamp(double v, float lo, float hi) {
        if (Double.isNaN(v)) {
            return lo;
        }
        return (float) Math.max(lo, Math.min(hi, v));
    }

    /**
     * The stored text for a shared option value, or null when it is not plausible: a switch takes exactly
     * "true" or "false", a choice one of its choices, a slider a number that is clamped and snapped.
     */
    public static String legalValue(ModuleOption o, JsonElement v) {
        if (v == null || !v.isJsonPrimitive()) {
            return null;
        }
        String text = v.getAsString();
        if (text.length() > MAX_VALUE_CHARS) {
            return null;
        }
        switch (o.kind()) {
            case BOOL:
                return text.equals("true") || text.equals("false") ? text : null;
            case CHOICE:
                return o.choices().contains(text) ? text : null;
            default:
                String t = text.trim();
                if (!o.unit().isEmpty() && t.endsWith(o.unit())) {
                    t = t.substring(0, t.length() - o.unit().length()).trim();
                }
                double d;
                try {
                    d = Double.parseDouble(t);
                } catch (NumberFormatException e) {
                    return null;
                }
                if (Double.isNaN(d) || Double.isInfinite(d)) {
                    return null;
                }
                return o.store(o.snap(d));
        }
    }

    /** Options of an entry: legal values by declared key, and how many given values were dropped. */
    public static Map<String, String> readOptions(JsonObject e, Module m, int[] dropped) {
        Map<String, String> out = new LinkedHashMap<>();
        JsonElement oe = e.get("options");
        if (oe == null || !oe.isJsonObject()) {
            return out;
        }
        for (Map.Entry<String, JsonElement> kv : oe.getAsJsonObject().entrySet()) {
            ModuleOption o = m.findOption(kv.getKey());
            String v = o == null ? null : legalValue(o, kv.getValue());
            if (v == null) {
                dropped[0]++;
            } else {
                out.put(o.key(), v);
            }
        }
        return out;
    }
}

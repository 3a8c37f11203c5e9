package dev.ostrel.client.cosmetics;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.base.OstrelLog;
import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import java.util.EnumMap;
import java.util.Map;
import java.util.Optional;
import java.util.function.Consumer;
import java.util.function.Function;
import java.util.zip.DataFormatException;
import java.util.zip.Deflater;
import java.util.zip.Inflater;

/** Fit codes: an outfit as "ostrel-fit/1:" + URL-safe Base64 of zlib-compressed JSON. */
public final class FitShare {
    private FitShare() {}

    public static final String PREFIX = "ostrel-fit/1:";
    public static final String OLD_PREFIX = "brunde-fit/1:";
    public static final int NOT_A_CODE = -1;
    public static final int UNKNOWN_PIECE = -2;
    public static final int MAX_JSON_BYTES = 8192;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    public static String export() {
        return export(CosmeticsManager.ownLoadout());
    }

    public static String export(Loadout loadout) {
        String json = (loadout == null ? Loadout.EMPTY : loadout).toJson().toString();
        Deflater d = new Deflater(9);
        d.setInput(json.getBytes(StandardCharsets.UTF_8));
        d.finish();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buf = new byte[512];
        while (!d.finished()) {
            out.write(buf, 0, d.deflate(buf));
        }
        d.end();
        return PREFIX + Base64.getUrlEncoder().withoutPadding().encodeToString(out.toByteArray());
    }

    public static int apply(String text) {
        return apply(text, id -> CosmeticsCatalog.get().byId(id), CosmeticsManager::setEquipped);
    }

    /** Decodes a code against a catalogue and hands the loadout on; −1 not a code, −2 unknown piece. */
    public static int apply(String text, Function<String, Optional<Cosmetic>> catalogue, Consumer<Loadout> wear) {
        if (text == null) {
            return NOT_A_CODE;
        }
        String t = text.trim();
        String body;
        if (t.startsWith(PREFIX)) {
            body = t.substring(PREFIX.length());
        } else if (t.startsWith(OLD_PREFIX)) {
            body = t.substring(OLD_PREFIX.length());
        } else {
            return NOT_A_CODE;
        }
        JsonObject o;
        try {
            byte[] json = inflate(Base64.getUrlDecoder().decode(body));
            JsonElement e = JsonParser.parseString(new String(json, StandardCharsets.UTF_8));
            if (!e.isJsonObject()) {
                return NOT_A_CODE;
            }
            o = e.getAsJsonObject();
        } catch (RuntimeException | DataFormatException e) {
            return NOT_A_CODE;
        }
        Map<CosmeticSlot, String> m = new EnumMap<>(CosmeticSlot.class);
        for (Map.Entry<String, JsonElement> en : o.entrySet()) {
            if (!(en.getValue() instanceof JsonPrimitive p)) {
                return NOT_A_CODE;
            }
            Optional<CosmeticSlot> slot = CosmeticSlot.byKey(en.getKey());
            if (slot.isEmpty()) {
                return UNKNOWN_PIECE;
            }
            String id = p.getAsString();
            Optional<Cosmetic> c = CosmeticIds.valid(id) ? catalogue.apply(id) : Optional.empty();
            if (c.isEmpty() || c.get().slot() != slot.get()) {
                return UNKNOWN_PIECE;
            }
            m.put(slot.get(), id);
        }
        Loadout l = Loadout.of(m);
        wear.accept(l);
        LOG.info("Fit code applied ({} piece(s))", l.size());
        return l.size();
    }

    private static byte[] inflate(byte[] data) throws DataFormatException {
        Inflater inf = new Inflater();
        try {
            inf.setInput(data);
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] buf = new byte[1024];
            while (!inf.finished()) {
                int n = inf.inflate(buf);
                if (n == 0 && (inf.needsInput() || inf.needsDictionary())) {
                    break;
                }
                out.write(buf, 0, n);
                if (out.size() > MAX_JSON_BYTES) {
                    throw new DataFormatException("fit code too large");
                }
            }
            if (!inf.finished()) {
                throw new DataFormatException("fit code is cut short");
            }
            return out.toByteArray();
        } finally {
            inf.end();
        }
    }
}

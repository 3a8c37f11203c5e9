package dev.ostrel.client.cosmetics;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.files.AtomicFiles;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.EnumMap;
import java.util.Map;
import java.util.Optional;

/** Four saved outfits in config/ostrel/fits.json. */
public final class OutfitPresets {
    private OutfitPresets() {}

    public static final int COUNT = 4;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Loadout[] PRESETS = {Loadout.EMPTY, Loadout.EMPTY, Loadout.EMPTY, Loadout.EMPTY};
    private static volatile Path file;

    public static synchronized void init(Path path) {
        file = path;
        for (int i = 0; i < COUNT; i++) {
            PRESETS[i] = Loadout.EMPTY;
        }
        if (!Files.exists(path)) {
            return;
        }
        try {
            JsonObject o = JsonParser.parseString(Files.readString(path, StandardCharsets.UTF_8)).getAsJsonObject();
            if (!(o.get("fits") instanceof JsonArray fits)) {
                return;
            }
            for (int i = 0; i < Math.min(COUNT, fits.size()); i++) {
                PRESETS[i] = preset(fits.get(i));
            }
        } catch (Exception e) {
            LOG.warn("fits.json unreadable — starting with no fits: {}", e.toString());
        }
    }

    private static Loadout preset(JsonElement e) {
        if (!(e instanceof JsonObject o)) {
            return Loadout.EMPTY;
        }
        Map<CosmeticSlot, String> m = new EnumMap<>(CosmeticSlot.class);
        for (Map.Entry<String, JsonElement> en : o.entrySet()) {
            Optional<CosmeticSlot> slot = CosmeticSlot.byKey(en.getKey());
            if (slot.isEmpty() || !(en.getValue() instanceof JsonPrimitive p) || !CosmeticIds.valid(p.getAsString())) {
                continue;
            }
            Optional<Cosmetic> known = CosmeticsCatalog.get().byId(p.getAsString());
            if (known.isPresent() && known.get().slot() != slot.get()) {
                continue;
            }
            m.put(slot.get(), p.getAsString());
        }
        return Loadout.of(m);
    }

    public static synchronized Loadout get(int index) {
        return index < 0 || index >= COUNT ? Loadout.EMPTY : PRESETS[index];
    }

    public static boolean isEmpty(int index) {
        return get(index).isEmpty();
    }

    public static int size(Loadout l) {
        return l == null ? 0 : l.size();
    }

    public static synchronized void save(int index, Loadout loadout) {
        if (index < 0 || index >= COUNT) {
            return;
        }
        PRESETS[index] = loadout == null ? Loadout.EMPTY : loadout;
        Path f = file;
        if (f == null) {
            return;
        }
        JsonObject o = new JsonObject();
        o.addProperty("schema", 1);
        JsonArray fits = new JsonArray();
        for (Loadout l : PRESETS) {
            fits.add(l.toJson());
        }
        o.add("fits", fits);
        try {
            AtomicFiles.write(f, o.toString());
        } catch (Exception e) {
            LOG.warn("fits.json write failed: {}", e.toString());
        }
    }

    public static int apply(int index) {
        Loadout l = get(index);
        if (l.isEmpty()) {
            return 0;
        }
        CosmeticsManager.setEquipped(l);
        return l.size();
    }
}

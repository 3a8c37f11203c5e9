package dev.ostrel.client.cosmetics;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import java.util.Collections;
import java.util.EnumMap;
import java.util.Map;
import java.util.Optional;

/** An immutable map slot → piece id, at most one piece per slot. */
public final class Loadout {
    public static final Loadout EMPTY = new Loadout(new EnumMap<>(CosmeticSlot.class));

    private final Map<CosmeticSlot, String> slots;

    private Loadout(EnumMap<CosmeticSlot, String> slots) {
        this.slots = Collections.unmodifiableMap(slots);
    }

    public static Loadout of(Map<CosmeticSlot, String> slots) {
        EnumMap<CosmeticSlot, String> m = new EnumMap<>(CosmeticSlot.class);
        if (slots != null) {
            slots.forEach((k, v) -> {
                if (k != null && v != null) {
                    m.put(k, v);
                }
            });
        }
        return m.isEmpty() ? EMPTY : new Loadout(m);
    }

    public Optional<String> idFor(CosmeticSlot slot) {
        return Optional.ofNullable(slots.get(slot));
    }

    public boolean isEmpty() {
        return slots.isEmpty();
    }

    public int size() {
        return slots.size();
    }

    public boolean contains(String id) {
        return id != null && slots.containsValue(id);
    }

    /** The filled slots in slot order. */
    public Map<CosmeticSlot, String> slots() {
        return slots;
    }

    public Loadout with(CosmeticSlot slot, String id) {
        EnumMap<CosmeticSlot, String> m = new EnumMap<>(CosmeticSlot.class);
        m.putAll(slots);
        if (id == null) {
            m.remove(slot);
        } else {
            m.put(slot, id);
        }
        return of(m);
    }

    /** The loadout as a JSON object, slots in slot order. */
    public JsonObject toJson() {
        JsonObject o = new JsonObject();
        slots.forEach((k, v) -> o.addProperty(k.key, v));
        return o;
    }

    /**
     * The loadout rule for files and answers: members whose key is a slot key and whose value is a
     * primitive with a valid piece id; anything else is skipped, an invalid id with one log line.
     */
    public static Loadout fromJson(JsonElement e, String where) {
        if (e == null || !e.isJsonObject()) {
            return EMPTY;
        }
        EnumMap<CosmeticSlot, String> m = new EnumMap<>(CosmeticSlot.class);
        for (Map.Entry<String, JsonElement> en : e.getAsJsonObject().entrySet()) {
            Optional<CosmeticSlot> slot = CosmeticSlot.byKey(en.getKey());
            JsonElement v = en.getValue();
            if (slot.isEmpty() || !(v instanceof JsonPrimitive p)) {
                continue;
            }
            String id = p.getAsString();
            if (id.isBlank()) {
                continue;
            }
            if (!CosmeticIds.valid(id)) {
                CosmeticIds.skipped(where, id);
                continue;
            }
            m.put(slot.get(), id);
        }
        return of(m);
    }

    @Override
    public boolean equals(Object o) {
        return o instanceof Loadout l && l.slots.equals(slots);
    }

    @Override
    public int hashCode() {
        return slots.hashCode();
    }

    @Override
    public String toString() {
        return toJson().toString();
    }
}

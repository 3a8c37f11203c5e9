package dev.ostrel.client.emotes;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.UUID;

/**
 * Reads the presence service's emote reports: the "emotes" object of a full answer (player id to
 * {"id", "ageMs", "stoppedAgeMs"}) and one pushed event ({"uuid", "id", "ageMs", "stoppedAgeMs"}).
 * Entries that are not well formed are skipped.
 */
public final class EmoteReports {
    private EmoteReports() {}

    /** A player id with or without dashes, or null. */
    public static UUID playerId(String text) {
        if (text == null) {
            return null;
        }
        String hex = text.replace("-", "");
        if (!hex.matches("[0-9a-fA-F]{32}")) {
            return null;
        }
        return new UUID(Long.parseUnsignedLong(hex.substring(0, 16), 16), Long.parseUnsignedLong(hex.substring(16), 16));
    }

    public static Map<UUID, EmoteLink.Report> answer(JsonObject emotes) {
        Map<UUID, EmoteLink.Report> out = new LinkedHashMap<>();
        if (emotes == null) {
            return out;
        }
        for (Map.Entry<String, JsonElement> e : emotes.entrySet()) {
            UUID player = playerId(e.getKey());
            EmoteLink.Report r = e.getValue().isJsonObject() ? report(e.getValue().getAsJsonObject()) : null;
            if (player != null && r != null) {
                out.put(player, r);
            }
        }
        return out;
    }

    /** The player of a pushed event, or null when it has none. */
    public static UUID pushPlayer(JsonObject event) {
        return event != null && event.has("uuid") && event.get("uuid").isJsonPrimitive()
                ? playerId(event.get("uuid").getAsString()) : null;
    }

    /** One report object, or null when its id or age is missing or malformed. */
    public static EmoteLink.Report report(JsonObject o) {
        if (o == null || !o.has("id") || !o.get("id").isJsonPrimitive() || !o.get("id").getAsJsonPrimitive().isString()
                || !number(o.get("ageMs"))) {
            return null;
        }
        long age = Math.max(0, o.get("ageMs").getAsLong());
        long stopped = number(o.get("stoppedAgeMs")) ? Math.max(0, o.get("stoppedAgeMs").getAsLong()) : -1;
        return new EmoteLink.Report(o.get("id").getAsString(), age, stopped);
    }

    private static boolean number(JsonElement e) {
        return e != null && e.isJsonPrimitive() && e.getAsJsonPrimitive().isNumber()
                && Double.isFinite(e.getAsDouble());
    }
}

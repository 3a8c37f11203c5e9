package dev.ostrel.client.cosmetics;

import dev.ostrel.client.base.OstrelLog;
import java.util.UUID;
import java.util.regex.Pattern;

/** The id rules for pieces and players that arrive from files, codes and the network. */
public final class CosmeticIds {
    private CosmeticIds() {}

    public static final Pattern PIECE = Pattern.compile("[a-z0-9_]{1,64}");
    private static final Pattern UNDASHED = Pattern.compile("[0-9a-fA-F]{32}");
    private static final Pattern DASHED =
            Pattern.compile("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    public static boolean valid(String id) {
        return id != null && PIECE.matcher(id).matches();
    }

    static void skipped(String where, String id) {
        String shown = id.length() > 80 ? id.substring(0, 80) + "…" : id;
        LOG.warnOnce("piece-id:" + where, "Ostrel cosmetics: {} names a piece id '{}' that is not [a-z0-9_]{1,64} — skipped",
                where, shown);
    }

    /** A player id in the dashed form or as 32 hex digits; null for anything else. */
    public static UUID playerId(String text) {
        if (text == null) {
            return null;
        }
        String t = text.trim();
        if (UNDASHED.matcher(t).matches()) {
            t = t.substring(0, 8) + "-" + t.substring(8, 12) + "-" + t.substring(12, 16) + "-" + t.substring(16, 20)
                    + "-" + t.substring(20);
        } else if (!DASHED.matcher(t).matches()) {
            return null;
        }
        return UUID.fromString(t);
    }
}

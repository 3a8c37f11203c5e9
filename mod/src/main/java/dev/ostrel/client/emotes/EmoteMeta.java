package dev.ostrel.client.emotes;

/**
 * An emote as the content manifest describes it. Hashes are lower-case hex SHA-256 of each document, or blank.
 */
public record EmoteMeta(String id, String name, Emote.Category category, boolean loops, float durationTicks,
        boolean autoWalk, float speed, String dataUrl, boolean available, String release, boolean v2,
        String dataUrlV2, String contentHash, String contentHashV2) {
    public EmoteMeta {
        name = name == null ? id : name;
        category = category == null ? Emote.Category.DANCE : category;
        speed = speed > 0 && Float.isFinite(speed) ? speed : 1;
        dataUrl = dataUrl == null || dataUrl.isBlank() ? "/v1/emote-data/" + id : dataUrl;
        contentHash = contentHash == null ? "" : contentHash;
        contentHashV2 = contentHashV2 == null ? "" : contentHashV2;
    }

    /** A manifest entry in the order the content manifest reads its fields ("gesture" for the category). */
    public static EmoteMeta fromManifest(String id, String name, boolean gesture, boolean loops, double durationTicks,
            boolean autoWalk, double speed, String dataUrl, boolean available, String release, boolean v2,
            String dataUrlV2, String contentHash, String contentHashV2) {
        return new EmoteMeta(id, name, gesture ? Emote.Category.GESTURE : Emote.Category.DANCE, loops,
                (float) durationTicks, autoWalk, (float) speed, dataUrl, available, release, v2, dataUrlV2, contentHash,
                contentHashV2);
    }

    /** A built-in description: available, no hashes, the default data path. */
    public static EmoteMeta builtin(String id, String name, Emote.Category category, boolean loops, float duration,
            boolean autoWalk, float speed) {
        return new EmoteMeta(id, name, category, loops, duration, autoWalk, speed, null, true, null, false, null, "",
                "");
    }
}

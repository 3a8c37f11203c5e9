package dev.ostrel.client.emotes;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.emotes.anim.EmoteClip;
import dev.ostrel.client.emotes.anim.EmotePose;
import dev.ostrel.client.emotes.anim.EmotecraftLoader;
import java.nio.charset.StandardCharsets;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.HexFormat;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.LongSupplier;

/**
 * Downloaded emote data: first-generation choreographies and clips by id, fetched on first use and
 * used only when the body matches the manifest's hash for the format that was asked for.
 */
public class EmoteData {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final long BLOCK_REFUSED_MS = 60_000, BLOCK_NO_ANSWER_MS = 3_000, BLOCK_STATUS_MS = 10_000;

    private final EmoteCatalog catalog;
    private final EmoteLink link;
    private final LongSupplier clock;
    private final boolean v2probe;
    private final Map<String, EmotecraftLoader.Loaded> firstGen = new ConcurrentHashMap<>();
    private final Map<String, EmoteClip> clips = new ConcurrentHashMap<>();
    private final Set<String> inFlight = ConcurrentHashMap.newKeySet();
    private final Map<String, Long> retryAt = new ConcurrentHashMap<>();
    private final Set<String> warned = ConcurrentHashMap.newKeySet();
    private final EmoteFormatRoute route = new EmoteFormatRoute();
    private volatile int lastStatus;

    public EmoteData(EmoteCatalog catalog, EmoteLink link, LongSupplier clockMs, boolean v2probe) {
        this.catalog = catalog;
        this.link = link;
        this.clock = clockMs;
        this.v2probe = v2probe;
    }

    /** The choreography of a data emote: poses once loaded, otherwise asks for the data and leaves the pose. */
    public EmotePose.Choreography choreography(String id) {
        return (pose, t) -> {
            EmotecraftLoader.Loaded l = firstGen.get(id);
            if (l != null) {
                l.choreography().pose(pose, t);
            } else {
                ensure(id);
            }
        };
    }

    public boolean isLoaded(String id) {
        return firstGen.containsKey(id) || clips.containsKey(id);
    }

    public EmoteClip clip(String id) {
        return id == null ? null : clips.get(id);
    }

    public int lastStatus() {
        return lastStatus;
    }

    public boolean inFlight(String id) {
        return inFlight.contains(id);
    }

    /** Starts a fetch when the emote needs data, none is running and no retry block holds. */
    public void ensure(String id) {
        if (id == null || isLoaded(id) || catalog.isBuiltin(id) || inFlight.contains(id)) {
            return;
        }
        EmoteMeta meta = catalog.meta(id);
        if (meta == null || !meta.available()) {
            return;
        }
        Long at = retryAt.get(id);
        if (at != null && clock.getAsLong() < at) {
            return;
        }
        if (!inFlight.add(id)) {
            return;
        }
        int format = (meta.v2() || v2probe) && !route.lacksClip(id) ? 2 : 1;
        route.begin(id, format);
        link.fetchEmoteData(id, path(meta, format));
    }

    static String path(EmoteMeta meta, int format) {
        String v1 = meta.dataUrl() != null && meta.dataUrl().startsWith("/v1/") ? meta.dataUrl()
                : "/v1/emote-data/" + meta.id();
        if (format == 1) {
            return v1;
        }
        if (meta.dataUrlV2() != null && meta.dataUrlV2().startsWith("/v1/")) {
            return meta.dataUrlV2();
        }
        return v1 + (v1.contains("?") ? "&" : "?") + "format=2";
    }

    /** A 200 answer for an emote's fetch. */
    public void accept(String id, String body) {
        lastStatus = 200;
        int format = route.format(id);
        try {
            if (isLoaded(id)) {
                return;
            }
            EmoteMeta meta = catalog.meta(id);
            String text = body == null ? "" : body;
            String label = format == 2 ? "v2 document" : "v1 document";
            String hash = meta == null ? "" : format == 2 ? meta.contentHashV2() : meta.contentHash();
            if (!integrity(id, label, hash, text)) {
                return;
            }
            String head = text.substring(0, Math.min(160, text.length()));
            if (format == 2 || head.contains("\"format_version\"")) {
                acceptClip(id, text, format);
            } else {
                acceptFirstGen(id, text, meta == null ? 1 : meta.speed());
            }
        } finally {
            inFlight.remove(id);
            route.end(id);
        }
    }

    private void acceptClip(String id, String text, int format) {
        try {
            EmoteClip clip = EmoteClip.parse(text, id + ".brunde-anim.json");
            clips.put(id, clip);
            retryAt.remove(id);
            int warnings = clip.warnings().size();
            LOG.info("Ostrel emotes: {} loaded v2 ({} KB, session copy, {} frames, {}{})", id, kib(text),
                    fmt(clip.length()), clip.loop() ? "loop" : "one-shot",
                    warnings > 0 ? ", " + warnings + " warning(s)" : "");
            for (String w : clip.warnings()) {
                LOG.info("Ostrel emotes: {} — {}", id, w);
            }
        } catch (EmoteClip.ClipException e) {
            LOG.warn("Ostrel emotes: {} v2 document unusable ({}) — falling back to v1", id, e.getMessage());
            route.markNoClip(id);
            if (format == 2) {
                inFlight.remove(id);
                route.end(id);
                ensure(id);
            } else {
                // The first-generation path itself served an unusable clip: asking it again would loop.
                retryAt.put(id, clock.getAsLong() + BLOCK_REFUSED_MS);
            }
        }
    }

    private void acceptFirstGen(String id, String text, float speed) {
        try {
            EmotecraftLoader.Loaded l = EmotecraftLoader.load(text, speed);
            firstGen.put(id, l);
            retryAt.remove(id);
            LOG.info("Ostrel emotes: {} loaded ({} KB, session copy, {}, {} ticks)", id, kib(text),
                    l.raw() ? "baked" : "keyframes", fmt(l.endTicks()));
        } catch (EmotecraftLoader.DocumentException e) {
            LOG.warn("Ostrel emotes: {} unusable: {}", id, e.getMessage());
            retryAt.put(id, clock.getAsLong() + BLOCK_REFUSED_MS);
        }
    }

    /**
     * The body must hash to the manifest's digest for the requested format. A blank digest is refused too:
     * downloaded data is only trusted through the signed manifest.
     */
    private boolean integrity(String id, String label, String expected, String body) {
        String want = expected == null ? "" : expected.trim().toLowerCase(Locale.ROOT);
        if (want.isEmpty()) {
            if (warned.add(id + "\u0000" + label)) {
                LOG.warn("Ostrel emotes: {} {} refused — the signed manifest carries no contentHash for it", id, label);
            }
            retryAt.put(id, clock.getAsLong() + BLOCK_REFUSED_MS);
            return false;
        }
        String got = sha256(body);
        if (!got.equals(want)) {
            LOG.warn("Ostrel emotes: {} {} refused — body hashes to {}, the signed manifest says {}", id, label, got,
                    want);
            retryAt.put(id, clock.getAsLong() + BLOCK_REFUSED_MS);
            return false;
        }
        return true;
    }

    /** A failed fetch: status 0 or less for no answer, else the HTTP status. */
    public void denied(String id, int status) {
        int format = route.format(id);
        lastStatus = status;
        inFlight.remove(id);
        route.end(id);
        if (format == 2 && status == 404) {
            route.markNoClip(id);
            LOG.info("Ostrel emotes: {} has no v2 document — using v1", id);
            ensure(id);
            return;
        }
        if (status <= 0) {
            retryAt.put(id, clock.getAsLong() + BLOCK_NO_ANSWER_MS);
        } else {
            LOG.warn("Ostrel emotes: {} fetch -> {}", id, status);
            retryAt.put(id, clock.getAsLong() + BLOCK_STATUS_MS);
        }
    }

    public static String sha256(String body) {
        try {
            return HexFormat.of().formatHex(
                    MessageDigest.getInstance("SHA-256").digest(body.getBytes(StandardCharsets.UTF_8)));
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException(e);
        }
    }

    private static long kib(String text) {
        return text.getBytes(StandardCharsets.UTF_8).length / 1024;
    }

    static String fmt(float v) {
        return v == Math.rint(v) ? Long.toString((long) v) : Float.toString(v);
    }
}

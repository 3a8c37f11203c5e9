package dev.ostrel.client.analytics;

import com.google.gson.Gson;
import com.google.gson.JsonArray;
import com.google.gson.JsonObject;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.files.AtomicFiles;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.video.HardwareProbe;
import java.io.IOException;
import java.math.BigDecimal;
import java.math.RoundingMode;
import java.nio.file.Path;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;

/**
 * The end-of-session usage summary, on only when the player agreed to usage statistics: frame times,
 * features used, emotes and screenshots, counted in memory and written once as ostrel-session.json
 * in the game folder when the game closes. Nothing is collected or written when it is off.
 */
public final class SessionSummary {
    private SessionSummary() {}

    public static final String FILE = "ostrel-session.json";
    public static final int BUCKETS = 2000;
    public static final double BUCKET_MS = 0.25;
    public static final int MIN_FRAMES = 600;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Gson GSON = new Gson();

    private static volatile boolean enabled;
    private static final long[] histogram = new long[BUCKETS];
    private static long frames;
    private static long totalNanos;
    private static final Map<String, Long> features = new LinkedHashMap<>();
    private static long emotes;
    private static long shots;
    private static volatile boolean written;

    /** Whether the launcher's switch turns the summary on: "1" or "true" in any case. */
    public static boolean switchOn(String property) {
        return property != null && (property.equals("1") || property.toLowerCase(Locale.ROOT).equals("true"));
    }

    public static void init(boolean on) {
        enabled = on;
        if (on) {
            Platform.get().events().onClientStopping(() -> write(Platform.get().loader().gameDir()));
            LOG.info("Ostrel: usage summary on (the player opted in)");
        }
    }

    public static boolean enabled() {
        return enabled;
    }

    /** Counts a frame while a world is loaded and the game is not paused; hitches of 500 ms and more do not count. */
    public static void noteFrame(long nanos) {
        if (!enabled) {
            return;
        }
        var p = Platform.get();
        if (!p.world().hasLevel() || p.state().paused()) {
            return;
        }
        count(nanos);
    }

    static synchronized void count(long nanos) {
        double ms = nanos / 1e6;
        if (!(ms > 0 && ms < 500)) {
            return;
        }
        histogram[(int) Math.floor(ms / BUCKET_MS)]++;
        frames++;
        totalNanos += nanos;
    }

    public static synchronized void feature(String name) {
        if (enabled) {
            features.merge(name, 1L, Long::sum);
        }
    }

    public static synchronized void emote() {
        if (enabled) {
            emotes++;
        }
    }

    public static synchronized void screenshot() {
        if (enabled) {
            shots++;
        }
    }

    /** The 1% low frame rate from the histogram; 0 when nothing was counted. */
    static synchronized double onePercentLow() {
        long k = Math.max(1, frames / 100);
        long taken = 0;
        double sum = 0;
        for (int i = BUCKETS - 1; i >= 0 && taken < k; i--) {
            long take = Math.min(histogram[i], k - taken);
            taken += take;
            sum += take * (i + 0.5) * BUCKET_MS;
        }
        return taken == 0 ? 0 : 1000 / (sum / taken);
    }

    private static double round1(double v) {
        return BigDecimal.valueOf(v).setScale(1, RoundingMode.HALF_UP).doubleValue();
    }

    /** The summary object as written. */
    public static synchronized JsonObject build() {
        JsonObject o = new JsonObject();
        o.addProperty("v", 1);
        if (frames >= MIN_FRAMES) {
            double seconds = totalNanos / 1e9;
            o.addProperty("fps", round1(frames / seconds));
            o.addProperty("p1", round1(onePercentLow()));
            o.addProperty("dur", Math.round(seconds));
        }
        HardwareProbe probe = HardwareProbe.get();
        if (probe.gpuKnown()) {
            o.addProperty("gpu", probe.gpuName());
        }
        o.addProperty("tier", probe.tier().name().toLowerCase(Locale.ROOT));
        JsonObject f = new JsonObject();
        features.forEach(f::addProperty);
        o.add("features", f);
        JsonArray widgets = new JsonArray();
        FeaturesConfig config = FeaturesConfig.get();
        for (HudModule m : FeaturesManager.get().hudModules()) {
            if (config.enabled(m.id())) {
                widgets.add(m.id());
            }
        }
        o.add("widgets", widgets);
        o.addProperty("emotes", emotes);
        o.addProperty("shots", shots);
        return o;
    }

    /** Writes the summary once, through a temporary file moved over the target. */
    public static void write(Path gameDir) {
        if (!enabled || written) {
            return;
        }
        written = true;
        Path target = gameDir.resolve(FILE);
        Path tmp = gameDir.resolve(FILE + ".tmp");
        try {
            AtomicFiles.write(target, tmp, GSON.toJson(build()));
        } catch (IOException | RuntimeException e) {
            LOG.warn("Ostrel: usage summary not written ({})", e.toString());
        }
    }

    /** Forgets every count (tests). */
    public static synchronized void reset(boolean on) {
        enabled = on;
        java.util.Arrays.fill(histogram, 0);
        frames = 0;
        totalNanos = 0;
        features.clear();
        emotes = 0;
        shots = 0;
        written = false;
    }
}

package dev.ostrel.client.base;

import java.io.IOException;
import java.io.InputStream;
import java.util.Locale;
import java.util.Properties;
import java.util.function.UnaryOperator;

/**
 * The system properties the launcher passes to the game, read once with their defaults. Values
 * that are not passed fall back to the build's settings (service address, Discord application id).
 */
public final class LauncherContract {
    public static final String PRESENCE = "ostrel.presence";
    public static final String DISCORD_APP = "ostrel.discord.app";
    public static final String PLAY_T0 = "ostrel.play.t0";
    public static final String ANALYTICS = "ostrel.analytics";
    public static final String BENCH = "ostrel.bench";
    public static final String BENCH_WARMUP = "ostrel.bench.warmup";
    public static final String BENCH_OUT = "ostrel.bench.out";
    public static final String BENCH_LABEL = "ostrel.bench.label";
    public static final String BENCH_WORLD = "ostrel.bench.world";
    public static final String BENCH_SCENE = "ostrel.bench.scene";
    public static final String BENCH_FULLSCREEN = "ostrel.bench.fullscreen";
    public static final String BENCH_QUIT = "ostrel.bench.quit";
    public static final String COSMETICS = "ostrel.cosmetics";
    public static final String WINDOW_HIDDEN = "ostrel.window.hidden";
    public static final String E2E_EXIT_AT_TITLE = "ostrel.e2e.exitAtTitle";

    private static volatile LauncherContract current;

    private final String presenceBase;
    private final boolean presenceOn;
    private final String discordApp;
    private final long playT0;
    private final boolean analytics;
    private final Bench bench;
    private final boolean cosmetics;

    /** The benchmark settings; armed when the measurement seconds are above 0. */
    public record Bench(double measureSecs, double warmupSecs, String out, String label, String world,
                        String scene, boolean fullscreen, boolean quit) {
        public boolean armed() {
            return measureSecs > 0;
        }
    }

    public LauncherContract(UnaryOperator<String> properties, BuildSettings build) {
        String presence = properties.apply(PRESENCE);
        if (presence == null) {
            presenceBase = build.presenceBase();
            presenceOn = !presenceBase.isBlank();
        } else {
            String trimmed = presence.trim();
            presenceOn = !trimmed.isEmpty() && !trimmed.equalsIgnoreCase("off");
            presenceBase = presenceOn ? trimmed : "";
        }
        String discord = properties.apply(DISCORD_APP);
        discordApp = discord == null ? build.discordApp() : discord.trim();
        playT0 = parseLong(properties.apply(PLAY_T0), 0);
        analytics = isOn(properties.apply(ANALYTICS));
        cosmetics = !"false".equalsIgnoreCase(trimOrEmpty(properties.apply(COSMETICS)));
        bench = new Bench(
                parseDouble(properties.apply(BENCH), 0),
                parseDouble(properties.apply(BENCH_WARMUP), 20),
                orDefault(properties.apply(BENCH_OUT), ""),
                orDefault(properties.apply(BENCH_LABEL), ""),
                orDefault(properties.apply(BENCH_WORLD), "ostrel-bench"),
                orDefault(properties.apply(BENCH_SCENE), "default"),
                "true".equalsIgnoreCase(trimOrEmpty(properties.apply(BENCH_FULLSCREEN))),
                "true".equalsIgnoreCase(trimOrEmpty(properties.apply(BENCH_QUIT))));
    }

    /** The contract of this game run, read from the system properties on first use. */
    public static LauncherContract get() {
        LauncherContract c = current;
        if (c == null) {
            c = new LauncherContract(System::getProperty, BuildSettings.load());
            current = c;
        }
        return c;
    }

    /** Forgets the cached contract so the next {@link #get} reads the properties again. */
    public static void reset() {
        current = null;
    }

    public boolean presenceOn() {
        return presenceOn;
    }

    /** The presence service's base URL; empty when presence is off. */
    public String presenceBase() {
        return presenceBase;
    }

    /** The Discord application id; empty leaves the Discord link dormant. */
    public String discordApp() {
        return discordApp;
    }

    public long playT0() {
        return playT0;
    }

    public boolean analytics() {
        return analytics;
    }

    public boolean cosmetics() {
        return cosmetics;
    }

    public Bench bench() {
        return bench;
    }

    /** "1" and "true" in any case mean on. */
    static boolean isOn(String value) {
        String v = trimOrEmpty(value);
        return v.equals("1") || v.toLowerCase(Locale.ROOT).equals("true");
    }

    private static String trimOrEmpty(String value) {
        return value == null ? "" : value.trim();
    }

    private static String orDefault(String value, String fallback) {
        return value == null || value.isBlank() ? fallback : value.trim();
    }

    private static long parseLong(String value, long fallback) {
        try {
            return value == null ? fallback : Long.parseLong(value.trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    private static double parseDouble(String value, double fallback) {
        try {
            return value == null ? fallback : Double.parseDouble(value.trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    /** Settings fixed when the mod is built. */
    public record BuildSettings(String presenceBase, String discordApp) {
        static final String RESOURCE = "/dev/ostrel/client/build.properties";

        public static BuildSettings load() {
            Properties p = new Properties();
            try (InputStream in = LauncherContract.class.getResourceAsStream(RESOURCE)) {
                if (in != null) {
                    p.load(in);
                }
            } catch (IOException ignored) {
                // a build without the file runs with presence and Discord dormant
            }
            return new BuildSettings(p.getProperty("presence.base", "").trim(),
                    p.getProperty("discord.app", "").trim());
        }
    }
}

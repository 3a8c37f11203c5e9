package dev.ostrel.client.video;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.platform.Platform;

/** The frame-rate mode while the game is inactive ("Reduce FPS when": Off, Minimized, AFK). */
public enum InactivityFpsMode {
    OFF("off"), MINIMIZED("minimized"), AFK("afk");

    public static final String OPTION = "inactivityFps";
    public static final String GAME_OPTION = "inactivityFpsLimit";
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile InactivityFpsMode mode;
    private static volatile boolean bypass;
    private static volatile boolean ready;
    private static volatile boolean firstTickDone;

    private final String key;

    InactivityFpsMode(String key) {
        this.key = key;
    }

    public String key() {
        return key;
    }

    public static InactivityFpsMode byKey(String key) {
        for (InactivityFpsMode m : values()) {
            if (m.key.equals(key)) {
                return m;
            }
        }
        return null;
    }

    public static void init() {
        ready = true;
        OstrelIdleThrottle.init();
        Platform.get().events().onEndTick(InactivityFpsMode::firstTick);
    }

    public static boolean ready() {
        return ready;
    }

    /** The stored choice; else Off when the background mod is installed and off; else from the game's limit. */
    static InactivityFpsMode load() {
        InactivityFpsMode stored = byKey(FeaturesConfig.get().optionRaw(VideoPresets.MODULE, OPTION, ""));
        if (stored != null) {
            return stored;
        }
        if (DynamicFpsCompat.present() && !DynamicFpsCompat.enabled()) {
            return OFF;
        }
        String game = Platform.get().options().choice(GAME_OPTION, "MINIMIZED");
        return "AFK".equals(game) ? AFK : MINIMIZED;
    }

    private static void firstTick() {
        if (firstTickDone) {
            return;
        }
        firstTickDone = true;
        if (mode == null) {
            InactivityFpsMode m = load();
            mode = m;
            bypass = m == OFF;
            if (m == OFF) {
                DynamicFpsCompat.setEnabled(false);
            }
        }
    }

    public static InactivityFpsMode current() {
        InactivityFpsMode m = mode;
        if (m == null) {
            m = load();
            mode = m;
            bypass = m == OFF;
        }
        return m;
    }

    public static void apply(InactivityFpsMode m) {
        mode = m;
        bypass = m == OFF;
        Platform.get().options().setChoice(GAME_OPTION, m == AFK ? "AFK" : "MINIMIZED");
        FeaturesConfig.get().setOption(VideoPresets.MODULE, OPTION, m.key);
        DynamicFpsCompat.setEnabled(m != OFF);
        LOG.info("Ostrel video: background FPS limit = {}", m.key);
    }

    public static boolean bypassesThrottles() {
        return bypass;
    }

    static void reset() {
        mode = null;
        bypass = false;
        firstTickDone = false;
    }
}

package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.util.Locale;
import java.util.Map;
import java.util.function.LongSupplier;
import java.util.function.Supplier;

/**
 * The performance switches, read from the "perf" entry of features.json at most every 2 seconds.
 * Every read is a plain field read, safe from any thread.
 */
public final class PerfTweaks {
    public static final String MODULE = "perf";
    static final long REFRESH_NANOS = 2_000_000_000L;

    /** A switch: its option key, whether it is a whole number, and its default. */
    public enum Switch {
        PUNCHY_SCAN_CACHE("punchyScanCache", true),
        SODIUM_ENTITY_FAST_PATH("sodiumEntityFastPath", true),
        EMF_CUBE_FAST_PATH("emfCubeFastPath", true),
        GUI_ITEM_RESOLVE_CACHE("guiItemResolveCache", true),
        GUI_STRATA_FAST_PATH("guiStrataFastPath", true),
        RENDER_STATE_POOL("renderStatePool", false),
        TERRAIN_SPIKE("terrainSpike", true),
        TERRAIN_MULTI_DRAW("terrainMultiDraw", true),
        CHUNK_CLONE_CACHE("chunkCloneCache", false),
        CULL_TREE_SLACK("cullTreeSlack", false),
        CHUNK_SUBMIT_BUDGET("chunkSubmitBudget", false),
        CHUNK_REBUILD_DEDUP("chunkRebuildDedup", false),
        CHUNK_EVENT_BUDGET("chunkEventBudget", false),
        HUD_COMPOSITOR("hudCompositor", true),
        HUD_COMPOSITOR_HZ("hudCompositorHz", 60),
        OSTREL_ENTITY_CULL("ostrelEntityCull", false),
        OSTREL_ADAPTIVE("ostrelAdaptive", false),
        ADAPTIVE_TARGET_FPS("adaptiveTargetFps", 0),
        RENDER_SCALE("renderScale", false),
        SHADOW_GOVERNOR("shadowGovernor", false),
        SHADOW_GOVERNOR_TARGET_FPS("shadowGovernorTargetFps", 0),
        SHADOW_EXTRACT_FILTER("shadowExtractFilter", true),
        SHADOW_ANIM_SKIP("shadowAnimSkip", false),
        SHADOW_RZ_FIX("shadowRzFix", false),
        IRIS_PIPELINE_RETAIN("irisPipelineRetain", true),
        PACKET_BUDGET("packetBudget", true),
        JOIN_INSTANT_CLOSE("joinInstantClose", true),
        JOIN_SPAWN_SLIM("joinSpawnSlim", true),
        JOIN_MESH_BURST("joinMeshBurst", true),
        PRESENT_TIMER("presentTimer", true),
        SKIN_LAYERS_COSMETIC_OPT_OUT("skinLayersCosmeticOptOut", true);

        public final String key;
        public final boolean integer;
        public final int defaultValue;

        Switch(String key, boolean def) {
            this.key = key;
            this.integer = false;
            this.defaultValue = def ? 1 : 0;
        }

        Switch(String key, int def) {
            this.key = key;
            this.integer = true;
            this.defaultValue = def;
        }
    }

    private static final Switch[] SWITCHES = Switch.values();

    /**
     * Switches whose work cannot be reached from this build's hooks: they read as off whatever
     * features.json says, so nothing claims an effect that is not there; each is named once in the log.
     */
    private static final Map<Switch, String> UNAVAILABLE = Map.of(Switch.EMF_CUBE_FAST_PATH,
            "the entity-model mod's cube polygons and Sodium's native vertex push are not reached");
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static boolean unavailableLogged;
    /** Switches the running game's binding leaves without their hook, by ordinal; read once at the first refresh. */
    private static volatile boolean[] unbound = new boolean[Switch.values().length];
    private static volatile Map<Switch, String> unboundWhy = Map.of();

    /** Configured values by switch ordinal (booleans as 0/1); replaced whole on refresh. */
    private static volatile int[] configured = defaults();
    private static volatile boolean shadowGovernorEffective;
    private static volatile boolean shadowAnimSkipEffective;
    private static volatile LongSupplier clock = () -> Platform.get().clock().nanoTime();
    private static boolean refreshed;
    private static long lastRefresh;

    private PerfTweaks() {}

    private static int[] defaults() {
        int[] v = new int[SWITCHES.length];
        for (Switch s : SWITCHES) {
            v[s.ordinal()] = s.defaultValue;
        }
        return v;
    }

    /** Replaces the monotonic clock; null goes back to the game's. */
    public static void setClock(LongSupplier nanos) {
        clock = nanos == null ? () -> Platform.get().clock().nanoTime() : nanos;
    }

    /** Back to the defaults, as at game start. */
    public static synchronized void reset() {
        configured = defaults();
        refreshed = false;
        lastRefresh = 0;
        unavailableLogged = false;
        unbound = new boolean[SWITCHES.length];
        unboundWhy = Map.of();
        composeAdaptiveOverrides();
    }

    /** The option text the switches are read from (the features state). */
    public interface Options {
        String optionRaw(String module, String key, String fallback);
    }

    private static volatile Supplier<? extends Options> options = () -> null;

    /** Where each refresh reads the switches: the features state, reloaded when it changed; set by the start-up. */
    public static void readSwitchesFrom(Supplier<? extends Options> source) {
        options = source == null ? () -> null : source;
    }

    /** From the end of every client tick: refreshes the switches when 2 s have passed. */
    public static synchronized void tick() {
        long now = clock.getAsLong();
        if (refreshed && now - lastRefresh < REFRESH_NANOS) {
            return;
        }
        refreshed = true;
        lastRefresh = now;
        if (!unavailableLogged) {
            unavailableLogged = true;
            readUnbound();
            UNAVAILABLE.forEach((s, why) -> LOG.info("Ostrel perf: {} unavailable ({}), off", s.key, why));
            unboundWhy.forEach((s, why) -> {
                if (!UNAVAILABLE.containsKey(s)) {
                    LOG.info("Ostrel perf: {} unavailable ({}), off", s.key, why);
                }
            });
        }
        Options config = options.get();
        if (config != null) {
            refreshFrom(config);
        }
    }

    /** Reads every switch from the features state; a failure keeps the switches not yet read. */
    public static synchronized void refreshFrom(Options config) {
        int[] next = configured.clone();
        try {
            for (Switch s : SWITCHES) {
                String text = config.optionRaw(MODULE, s.key, null);
                next[s.ordinal()] = read(s, text);
            }
        } catch (RuntimeException ignored) {
            // switches after the failing one keep their values
        } finally {
            configured = next;
            composeAdaptiveOverrides();
        }
    }

    static int read(Switch s, String text) {
        if (text == null) {
            return s.defaultValue;
        }
        if (!s.integer) {
            return text.toLowerCase(Locale.ROOT).equals("true") ? 1 : 0;
        }
        int v;
        try {
            v = Integer.parseInt(text.trim());
        } catch (NumberFormatException e) {
            return s.defaultValue;
        }
        if (s == Switch.HUD_COMPOSITOR_HZ) {
            return v <= 0 ? 0 : Math.max(20, Math.min(240, v));
        }
        return v;
    }

    /** Recomputes the two switches the adaptive governor can force on. */
    public static void composeAdaptiveOverrides() {
        int rung = OstrelAdaptive.rung();
        int[] c = configured;
        shadowGovernorEffective = c[Switch.SHADOW_GOVERNOR.ordinal()] != 0 || rung >= 1;
        shadowAnimSkipEffective = c[Switch.SHADOW_ANIM_SKIP.ordinal()] != 0 || rung >= 2;
    }

    /**
     * The switches the platform names as having nothing behind them on this game (read at the first
     * refresh, once the plugins have chosen the hooks): they read as off from now on.
     */
    private static void readUnbound() {
        Map<String, String> named = Platform.get().unboundSwitches();
        boolean[] off = new boolean[SWITCHES.length];
        Map<Switch, String> why = new java.util.EnumMap<>(Switch.class);
        for (Switch s : SWITCHES) {
            String reason = named.get(s.key);
            if (reason != null) {
                off[s.ordinal()] = true;
                why.put(s, reason);
            }
        }
        unbound = off;
        unboundWhy = why;
        composeAdaptiveOverrides();
    }

    /** Why a switch reads as off whatever its option says, or null when its work is there. */
    public static String unavailableReason(Switch s) {
        String why = UNAVAILABLE.get(s);
        return why != null ? why : unboundWhy.get(s);
    }

    /** The configured value, before the governor's overrides. */
    public static int configured(Switch s) {
        return configured[s.ordinal()];
    }

    private static boolean on(Switch s) {
        return configured[s.ordinal()] != 0 && !unbound[s.ordinal()];
    }

    public static boolean punchyScanCache() { return on(Switch.PUNCHY_SCAN_CACHE); }
    public static boolean sodiumEntityFastPath() { return on(Switch.SODIUM_ENTITY_FAST_PATH); }
    public static boolean emfCubeFastPath() { return false; } // unavailable, see UNAVAILABLE
    public static boolean guiItemResolveCache() { return on(Switch.GUI_ITEM_RESOLVE_CACHE); }
    public static boolean guiStrataFastPath() { return on(Switch.GUI_STRATA_FAST_PATH); }
    public static boolean renderStatePool() { return on(Switch.RENDER_STATE_POOL); }
    public static boolean terrainSpike() { return on(Switch.TERRAIN_SPIKE); }
    public static boolean terrainMultiDraw() { return on(Switch.TERRAIN_MULTI_DRAW); }
    public static boolean chunkCloneCache() { return on(Switch.CHUNK_CLONE_CACHE); }
    public static boolean cullTreeSlack() { return on(Switch.CULL_TREE_SLACK); }
    public static boolean chunkSubmitBudget() { return on(Switch.CHUNK_SUBMIT_BUDGET); }
    public static boolean chunkRebuildDedup() { return on(Switch.CHUNK_REBUILD_DEDUP); }
    public static boolean chunkEventBudget() { return on(Switch.CHUNK_EVENT_BUDGET); }
    public static boolean hudCompositor() { return on(Switch.HUD_COMPOSITOR); }
    public static int hudCompositorHz() { return configured(Switch.HUD_COMPOSITOR_HZ); }
    public static boolean ostrelEntityCull() { return on(Switch.OSTREL_ENTITY_CULL); }
    public static boolean ostrelAdaptive() { return on(Switch.OSTREL_ADAPTIVE); }
    public static int adaptiveTargetFps() { return configured(Switch.ADAPTIVE_TARGET_FPS); }
    public static boolean renderScale() { return on(Switch.RENDER_SCALE); }
    public static boolean shadowGovernor() { return shadowGovernorEffective; }
    public static int shadowGovernorTargetFps() { return configured(Switch.SHADOW_GOVERNOR_TARGET_FPS); }
    public static boolean shadowExtractFilter() { return on(Switch.SHADOW_EXTRACT_FILTER); }
    public static boolean shadowAnimSkip() { return shadowAnimSkipEffective; }
    public static boolean shadowReversedZFix() { return on(Switch.SHADOW_RZ_FIX); }
    public static boolean irisPipelineRetain() { return on(Switch.IRIS_PIPELINE_RETAIN); }
    public static boolean packetBudget() { return on(Switch.PACKET_BUDGET); }
    public static boolean joinInstantClose() { return on(Switch.JOIN_INSTANT_CLOSE); }
    public static boolean joinSpawnSlim() { return on(Switch.JOIN_SPAWN_SLIM); }
    public static boolean joinMeshBurst() { return on(Switch.JOIN_MESH_BURST); }
    public static boolean presentTimer() { return on(Switch.PRESENT_TIMER); }
    public static boolean skinLayersCosmeticOptOut() { return on(Switch.SKIN_LAYERS_COSMETIC_OPT_OUT); }
}

package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.BooleanSupplier;

/**
 * Renders the world into a target at 75 % of each window dimension and stretches it back onto the
 * main target before the HUD is drawn. Any unexpected state or error switches it off for the rest of
 * the game and the world renders at full size. Render thread only.
 */
public final class RenderScale {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final double SCALE = 0.75;
    public static final String WORLD_TARGET = "Ostrel World";

    /** The game's targets and what the gates read. */
    public interface Targets {
        int mainWidth();

        int mainHeight();

        /** The first failing gate's reason, or null when every gate passes. */
        String failingGate();

        /** Creates or resizes the world target. */
        void prepareWorldTarget(int width, int height);

        /** Makes the world target the one the level renders into. */
        void swapIn();

        /** Upscales the world target onto the main one and puts the main target back. */
        void blitAndRestore();

        /** Puts the main target back without drawing. */
        void restore();

        void requestSkyReset();
    }

    private static final RenderScale INSTANCE = new RenderScale(null, PerfTweaks::renderScale);

    private final GpuFallback fallback = new GpuFallback("Ostrel render scale disabled ({})");
    private final BooleanSupplier switchOn;
    private final Set<String> loggedGates = ConcurrentHashMap.newKeySet();
    private volatile Targets targets;
    private double active = 1;
    private boolean stashed;
    private int worldWidth;
    private int worldHeight;
    private long swaps;
    private long blits;

    public RenderScale(Targets targets, BooleanSupplier switchOn) {
        this.targets = targets;
        this.switchOn = switchOn;
    }

    public static RenderScale get() {
        return INSTANCE;
    }

    public void install(Targets t) {
        targets = t;
    }

    /** Whether the game's targets are installed: without them the world always renders at full size. */
    public boolean installed() {
        return targets != null;
    }

    /** Start of world rendering: true when the world now renders into the reduced target. */
    public boolean beginWorld() {
        Targets t = targets;
        if (t == null) {
            return false;
        }
        if (stashed) {
            off("world phase re-entered while still swapped", null);
            return false;
        }
        double wanted = 1;
        if (fallback.on(switchOn.getAsBoolean())) {
            String gate = t.mainWidth() <= 0 || t.mainHeight() <= 0 ? "the main render target has no size"
                    : t.failingGate();
            if (gate != null) {
                if (loggedGates.add(gate)) {
                    LOG.info("Ostrel render scale inactive: {}", gate);
                }
            } else {
                wanted = SCALE;
            }
        }
        if (wanted != active) {
            active = wanted;
            t.requestSkyReset();
        }
        if (active == 1) {
            return false;
        }
        try {
            worldWidth = Math.max(1, (int) Math.round(t.mainWidth() * active));
            worldHeight = Math.max(1, (int) Math.round(t.mainHeight() * active));
            t.prepareWorldTarget(worldWidth, worldHeight);
            t.swapIn();
            stashed = true;
            swaps++;
            return true;
        } catch (RuntimeException e) {
            off("world target allocation", e);
            return false;
        }
    }

    /** After the level rendering (and at the end of world rendering): upscale and restore. */
    public void endWorld() {
        if (!stashed) {
            return;
        }
        try {
            targets.blitAndRestore();
            stashed = false;
            blits++;
        } catch (RuntimeException e) {
            off("upscale blit", e);
        }
    }

    /** Frame start or window resize: a target still swapped in is a fault. */
    public void boundary() {
        if (stashed) {
            off("frame boundary reached with the world target still swapped in", null);
        }
    }

    private void off(String reason, Throwable cause) {
        Targets t = targets;
        if (stashed) {
            stashed = false;
            try {
                t.restore();
            } catch (RuntimeException ignored) {
                // the game recreates its main target on the next resize
            }
        }
        if (active != 1) {
            active = 1;
            try {
                t.requestSkyReset();
            } catch (RuntimeException ignored) {
                // cosmetic
            }
        }
        fallback.disable(reason + (cause == null ? "" : ": "), cause);
    }

    public boolean engaged() { return active != 1; }
    public boolean broken() { return fallback.broken(); }
    /** The switch as it now reads: configured on and not switched off by a failure. */
    public boolean switchReadsOn() { return fallback.on(switchOn.getAsBoolean()); }
    public double scale() { return active; }
    public int worldWidth() { return worldWidth; }
    public int worldHeight() { return worldHeight; }
    public long swaps() { return swaps; }
    public long blits() { return blits; }

    // hook entry points of the game renderer
    public static void beginLevel() { INSTANCE.beginWorld(); }
    public static void afterLevel() { INSTANCE.endWorld(); }
    public static void endLevel() { INSTANCE.endWorld(); }
    public static void beginFrame() { INSTANCE.boundary(); }
    public static void resize(int width, int height) { INSTANCE.boundary(); }
}

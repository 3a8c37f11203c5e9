package dev.ostrel.client.perf;

import java.util.function.BooleanSupplier;
import java.util.function.IntSupplier;

/**
 * Renders the HUD into an offscreen texture at a bounded rate and, on the frames in between, draws
 * only that texture plus a live crosshair. It refreshes at once when anything the HUD shows is likely
 * to have changed (state hash, game tick, a chat or game message). A failure of the GPU side switches
 * it off for the rest of the game and the game draws its HUD itself. Render thread only.
 */
public final class HudCompositor {
    /** How the current frame's HUD is drawn. */
    public enum Mode { VANILLA, CAPTURE, CACHED }

    /** The GPU side: the texture, the private GUI renderer and the blit. */
    public interface Backend {
        /** Creates the texture target at the window size, or resizes it. */
        void ensure(int width, int height);

        /** Renders the captured HUD into the cleared texture. */
        void renderCapture();

        /** Adds the texture blit to the main GUI state and extracts the crosshair live. */
        void drawCached();

        void release();
    }

    /** When to refresh the texture. */
    public static final class Policy {
        long lastNanos;
        long lastTick = Long.MIN_VALUE;
        long lastHash;
        boolean pending = true;

        /** True when the HUD must be captured again now; a refresh records time, tick and hash. */
        public boolean refresh(long now, long gameTime, long hash, int rateHz) {
            boolean refresh = pending || gameTime != lastTick || hash != lastHash || rateHz == 0
                    || now - lastNanos >= 1_000_000_000L / rateHz;
            if (refresh) {
                lastNanos = now;
                lastTick = gameTime;
                lastHash = hash;
                pending = false;
            }
            return refresh;
        }

        public void markPending() {
            pending = true;
        }
    }

    /** The values the HUD shows, in hash order. */
    public record HudState(int selectedSlot, int mainHandId, int mainHandCount, int offHandId, int offHandCount,
                           float health, int food, int air, int xpLevel, float xpProgress, float absorption,
                           int armour, int effects, int cameraType, int guiScale, int width, int height) {
        public long hash() {
            long h = selectedSlot;
            h = 31 * h + mainHandId;
            h = 31 * h + mainHandCount;
            h = 31 * h + offHandId;
            h = 31 * h + offHandCount;
            h = 31 * h + Float.floatToIntBits(health);
            h = 31 * h + food;
            h = 31 * h + air;
            h = 31 * h + xpLevel;
            h = 31 * h + Float.floatToIntBits(xpProgress);
            h = 31 * h + Float.floatToIntBits(absorption);
            h = 31 * h + armour;
            h = 31 * h + effects;
            h = 31 * h + cameraType;
            h = 31 * h + guiScale;
            h = 31 * h + width;
            h = 31 * h + height;
            return h;
        }
    }

    private static final HudCompositor INSTANCE = new HudCompositor(null, PerfTweaks::hudCompositor,
            PerfTweaks::hudCompositorHz);

    private final GpuFallback fallback = new GpuFallback("Ostrel HUD compositor disabled ({})");
    private final BooleanSupplier switchOn;
    private final IntSupplier rate;
    private final Policy policy = new Policy();
    private volatile Backend backend;
    private boolean resources;
    private Mode mode = Mode.VANILLA;
    private long captures;
    private long cachedFrames;

    public HudCompositor(Backend backend, BooleanSupplier switchOn, IntSupplier rate) {
        this.backend = backend;
        this.switchOn = switchOn;
        this.rate = rate;
    }

    public static HudCompositor get() {
        return INSTANCE;
    }

    public void install(Backend b) {
        backend = b;
    }

    /** Whether a GPU side is installed: without one the compositor never takes a frame. */
    public boolean installed() {
        return backend != null;
    }

    /**
     * Start of the game's GUI extraction; {@code eligible} is every other condition of an active
     * compositor (a level and player, no screen or overlay, HUD shown, window not minimised...).
     * True when the frame was served from the texture and the game's HUD extraction is skipped.
     */
    public boolean beginExtract(boolean eligible, HudState state, long now, long gameTime) {
        mode = Mode.VANILLA;
        Backend b = backend;
        boolean on = fallback.on(switchOn.getAsBoolean()) && b != null;
        if (!on || !eligible || state.width() <= 0 || state.height() <= 0) {
            if (resources && !switchOn.getAsBoolean()) {
                release();
            }
            return false;
        }
        try {
            b.ensure(state.width(), state.height());
            resources = true;
            if (HudCompositorSignals.consume()) {
                policy.markPending();
            }
            if (policy.refresh(now, gameTime, state.hash(), rate.getAsInt())) {
                mode = Mode.CAPTURE;
                return false;
            }
            b.drawCached();
            mode = Mode.CACHED;
            cachedFrames++;
            return true;
        } catch (RuntimeException e) {
            fail("frame setup", e);
            return false;
        }
    }

    /** Before the game renders its GUI: a capture frame renders the captured HUD into the texture. */
    public void renderCapture() {
        if (mode != Mode.CAPTURE) {
            return;
        }
        mode = Mode.VANILLA;
        try {
            backend.renderCapture();
            captures++;
        } catch (RuntimeException e) {
            fail("capture render", e);
        }
    }

    private void fail(String step, RuntimeException e) {
        mode = Mode.VANILLA;
        policy.markPending();
        fallback.disable(step + ": ", e);
        release();
    }

    private void release() {
        if (!resources) {
            return;
        }
        resources = false;
        try {
            backend.release();
        } catch (RuntimeException ignored) {
            // released best effort
        }
    }

    public Mode mode() { return mode; }
    public long captures() { return captures; }
    public long cachedFrames() { return cachedFrames; }
    public boolean broken() { return fallback.broken(); }
    public boolean switchReadsOn() { return fallback.on(switchOn.getAsBoolean()); }
    public boolean engaged() { return !fallback.broken() && captures > 0; }

    // hook entry points
    public static void renderPending() { INSTANCE.renderCapture(); }

    /** Whether this frame reuses the cached HUD; the game-side hook passes the frame's state through {@link #beginExtract}. */
    public static boolean useCachedFrame() { return INSTANCE.mode == Mode.CACHED; }

    public static void afterReset() {}

    public static <T> T redirectState(T state) { return state; }

    public static boolean divert(Object element) { return false; }

    public static <T> T target(T main) { return main; }
}

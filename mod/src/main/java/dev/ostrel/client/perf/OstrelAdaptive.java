package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.lang.ref.WeakReference;
import java.util.Arrays;
import java.util.Locale;

/**
 * The adaptive frame governor: while a shader pack is in use it watches frame times against a target
 * frame rate and climbs a ladder of cheaper shadow settings (rung 1 forces the shadow governor, rung
 * 2 also the shadow animation skip) when frames are slow, and climbs back after lasting headroom.
 * Runs on the render thread.
 */
public final class OstrelAdaptive {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final int WINDOW = 120;
    public static final int P95_INDEX = 113;
    public static final int RECOMPUTE_EVERY = 15;
    public static final int MAX_RUNG = 2;
    public static final int RUNG_SLOTS = 4;
    public static final int MAX_EVENTS = 128;
    static final long SECOND = 1_000_000_000L;
    static final long SETTLE_NANOS = 3 * SECOND;
    static final long HEADROOM_NANOS = 10 * SECOND;
    static final int PANIC_FRAMES = 8;
    static final int UNLIMITED_FPS = 260;
    static final long NEVER = -(1L << 61);

    public static final String OVER_BUDGET = "p95 over budget";
    public static final String PANIC = "panic";
    public static final String HEADROOM = "headroom";
    static final String[] DOWN_LABELS = {"", "shadows reduced", "shadow animation skipped", "fast shader preset applied"};
    static final String[] UP_LABELS = {"", "shadows restored", "shadow animation restored", "fast shader preset removed"};
    public static final int OVERLAY_COLOUR = 0xFBFBFB;

    /** What the governor reads of the game each frame. */
    public interface Inputs {
        long nanoTime();

        /** The game's frame-rate limit option. */
        int frameRateLimit();

        boolean shaderPackInUse();

        /** The current level object, or null (compared by identity, held weakly). */
        Object level();

        boolean hasPlayer();

        boolean screenOrOverlayOpen();

        /** Shows the overlay message; failures are ignored by the caller. */
        void overlay(String text, int colour);
    }

    /** One recorded step of the benchmark window. */
    public record Step(long atNanos, int from, int to, String reason, double p95Ms, double budgetMs) {}

    /** Whether a shader pack is in use; the Iris bridge installs its probe, none means no pack. */
    static volatile java.util.function.BooleanSupplier shaderProbe = () -> false;

    public static void installShaderProbe(java.util.function.BooleanSupplier probe) {
        shaderProbe = probe == null ? () -> false : probe;
    }

    private static final OstrelAdaptive INSTANCE = new OstrelAdaptive(GameInputs.INSTANCE, PerfTweaks::ostrelAdaptive,
            PerfTweaks::adaptiveTargetFps, PerfTweaks::composeAdaptiveOverrides);

    private final Inputs in;
    private final java.util.function.BooleanSupplier switchOn;
    private final java.util.function.IntSupplier configuredTarget;
    private final Runnable applyRung;

    private volatile int rung;
    private int targetFps;
    private long budget;
    private boolean shaders;
    private boolean targetRead;
    private long targetReadAt;
    private final long[] ring = new long[WINDOW];
    private final long[] scratch = new long[WINDOW];
    private int fill;
    private int write;
    private long p95;
    private int sinceP95;
    private long lastStep = NEVER;
    private long settleUntil = Long.MIN_VALUE;
    private long headroomSince = -1;
    private int panic;
    private WeakReference<Object> lastLevel = new WeakReference<>(null);
    private long rungSince;
    private boolean engaged;
    private final Step[] events = new Step[MAX_EVENTS];
    private int eventCount;
    private int eventsDropped;
    private long windowStart;
    private final long[] rungNanos = new long[RUNG_SLOTS];

    public OstrelAdaptive(Inputs in, java.util.function.BooleanSupplier switchOn,
                          java.util.function.IntSupplier configuredTarget, Runnable applyRung) {
        this.in = in;
        this.switchOn = switchOn;
        this.configuredTarget = configuredTarget;
        this.applyRung = applyRung;
    }

    public static OstrelAdaptive get() {
        return INSTANCE;
    }

    /** The game's rung, read by the switch registry and the frame-rate widget. */
    public static int rung() {
        return INSTANCE.currentRung();
    }

    /** Moves the game's governor to a rung directly (tests of the switch registry). */
    public static void setRung(int next) {
        INSTANCE.rung = Math.max(0, Math.min(MAX_RUNG, next));
        PerfTweaks.composeAdaptiveOverrides();
    }

    public int currentRung() {
        return rung;
    }

    public int targetFps() {
        return targetFps;
    }

    public long budgetNanos() {
        return budget;
    }

    public boolean overridesShadowGovernor() {
        return rung >= 1;
    }

    public boolean overridesShadowAnimSkip() {
        return rung >= 2;
    }

    /** One frame shorter than 1 s. */
    public void noteFrame(long f) {
        if (!switchOn.getAsBoolean()) {
            if (rung != 0) {
                reset();
            }
            return;
        }
        long now = in.nanoTime();
        if (!targetRead || now - targetReadAt >= SECOND) {
            targetRead = true;
            targetReadAt = now;
            int configured = configuredTarget.getAsInt();
            int limit = in.frameRateLimit();
            targetFps = configured > 0 ? configured : limit >= 1 && limit < UNLIMITED_FPS ? limit : 0;
            budget = targetFps > 0 ? SECOND / targetFps : 0;
            shaders = in.shaderPackInUse();
        }
        Object level = in.level();
        if (budget == 0 || !shaders || level == null || !in.hasPlayer()) {
            if (rung != 0) {
                reset();
            }
            return;
        }
        if (lastLevel.get() != level) {
            lastLevel = new WeakReference<>(level);
            pause(now);
            return;
        }
        if (in.screenOrOverlayOpen()) {
            pause(now);
            return;
        }
        engaged = true;
        ring[write] = f;
        write = (write + 1) % WINDOW;
        if (fill < WINDOW) {
            fill++;
        }
        sinceP95++;
        if (fill == WINDOW && (p95 == 0 || sinceP95 >= RECOMPUTE_EVERY)) {
            sinceP95 = 0;
            System.arraycopy(ring, 0, scratch, 0, WINDOW);
            Arrays.sort(scratch);
            p95 = scratch[P95_INDEX];
        }
        if (now < settleUntil) {
            panic = 0;
            return;
        }
        if (f > 2 * budget) {
            if (++panic >= PANIC_FRAMES && rung < MAX_RUNG) {
                step(rung + 1, PANIC, now);
                return;
            }
        } else {
            panic = 0;
        }
        if (p95 == 0) {
            return;
        }
        if (p95 > budget * 1.1) {
            headroomSince = -1;
            if (rung < MAX_RUNG && now - lastStep >= coolDown(rung + 1)) {
                step(rung + 1, OVER_BUDGET, now);
            }
        } else if (p95 < budget * 0.8) {
            if (headroomSince < 0) {
                headroomSince = now;
            } else if (rung > 0 && now - headroomSince >= HEADROOM_NANOS && now - lastStep >= coolDown(rung)) {
                step(rung - 1, HEADROOM, now);
            }
        } else {
            headroomSince = -1;
        }
    }

    static long coolDown(int toRung) {
        return toRung < 3 ? 3 * SECOND : 30 * SECOND;
    }

    private void clearSamples() {
        fill = 0;
        write = 0;
        sinceP95 = 0;
        p95 = 0;
        panic = 0;
        headroomSince = -1;
    }

    private void pause(long now) {
        clearSamples();
        settleUntil = now + SETTLE_NANOS;
    }

    private void reset() {
        long now = in.nanoTime();
        rungNanos[rung] += Math.max(0, now - rungSince);
        rungSince = now;
        rung = 0;
        applyRung.run();
        clearSamples();
        settleUntil = Long.MIN_VALUE;
        lastStep = NEVER;
        lastLevel = new WeakReference<>(null);
    }

    private void step(int n, String reason, long now) {
        if (n == rung) {
            return;
        }
        int old = rung;
        rungNanos[old] += Math.max(0, now - rungSince);
        rungSince = now;
        rung = n;
        applyRung.run();
        lastStep = now;
        settleUntil = now + SETTLE_NANOS;
        double p95Ms = p95 / 1e6;
        double budgetMs = budget / 1e6;
        clearSamples();
        if (eventCount < MAX_EVENTS) {
            events[eventCount++] = new Step(now, old, n, reason, p95Ms, budgetMs);
        } else {
            eventsDropped++;
        }
        String direction = n > old ? "down" : "up";
        LOG.info("Ostrel Adaptive: rung {} -> {} ({}) — {}, p95 {} ms vs budget {} ms (target {} fps)",
                old, n, direction, reason, oneDecimal(p95Ms), oneDecimal(budgetMs), targetFps);
        int higher = Math.max(old, n);
        String label = n > old ? DOWN_LABELS[higher] : UP_LABELS[higher];
        try {
            in.overlay("Ostrel Adaptive: " + label + " (target " + targetFps + " fps)", OVERLAY_COLOUR);
        } catch (RuntimeException ignored) {
            // the overlay is a courtesy
        }
    }

    private static String oneDecimal(double v) {
        return String.format(Locale.ROOT, "%.1f", v);
    }

    // --- benchmark window ---

    public void benchWindowStart(long now) {
        windowStart = now;
        engaged = false;
        eventCount = 0;
        eventsDropped = 0;
        Arrays.fill(rungNanos, 0);
        rungSince = now;
    }

    public void benchFinalize(long now) {
        rungNanos[rung] += Math.max(0, now - rungSince);
        rungSince = now;
    }

    public boolean engagedInWindow() { return engaged; }
    public int benchEventCount() { return eventCount; }
    public int benchEventsDropped() { return eventsDropped; }
    public double benchEventAtMs(int i) { return (events[i].atNanos() - windowStart) / 1e6; }
    public int benchEventFrom(int i) { return events[i].from(); }
    public int benchEventTo(int i) { return events[i].to(); }
    public String benchEventReason(int i) { return events[i].reason(); }
    public double benchEventP95Ms(int i) { return events[i].p95Ms(); }
    public double benchEventBudgetMs(int i) { return events[i].budgetMs(); }
    public long benchRungNanos(int r) { return rungNanos[r]; }
    public int benchRungCount() { return RUNG_SLOTS; }

    /** The game's side of the inputs, through the ports. */
    static final class GameInputs implements Inputs {
        static final GameInputs INSTANCE = new GameInputs();

        @Override
        public long nanoTime() {
            return Platform.get().clock().nanoTime();
        }

        @Override
        public int frameRateLimit() {
            return (int) Platform.get().options().number("maxFps", 120);
        }

        @Override
        public boolean shaderPackInUse() {
            return shaderProbe.getAsBoolean();
        }

        @Override
        public Object level() {
            return Platform.get().world().hasLevel() ? Platform.get().world() : null;
        }

        @Override
        public boolean hasPlayer() {
            return Platform.get().world().localPlayer().isPresent();
        }

        @Override
        public boolean screenOrOverlayOpen() {
            return Platform.get().screens().current().isPresent();
        }

        @Override
        public void overlay(String text, int colour) {
            LOG.debug("Ostrel Adaptive overlay: {}", text);
        }
    }
}

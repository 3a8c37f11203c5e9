package dev.ostrel.client.perf;

import dev.ostrel.client.platform.Platform;
import java.util.concurrent.atomic.AtomicLong;
import java.util.function.BooleanSupplier;
import java.util.function.LongSupplier;

/**
 * Times the chunk work of each frame (blocked cull waits, chunk events, chunk builds, packet drains)
 * and holds the per-frame time budget for deferred rebuild submissions. Hooks run on the render
 * thread; the figures are atomics so a report can read them at any time.
 */
public final class ChunkChurnStats {
    public static final long SUBMIT_BUDGET_NANOS = 1_500_000L;
    public static final long STALE_DEADLINE_NANOS = 100_000_000L;

    /** The timed phases. */
    public enum Phase { CULL_WAIT, CHUNK_EVENTS, CHUNK_BUILDS, PACKET_DRAIN, PACKET_DRAIN_VANILLA }

    private static final ChunkChurnStats INSTANCE = new ChunkChurnStats(
            () -> Platform.get().clock().nanoTime(), PerfTweaks::chunkSubmitBudget);

    /** A count, a total and a maximum in nanoseconds, plus the open flag and start of a running phase. */
    public static final class Timed {
        final AtomicLong count = new AtomicLong();
        final AtomicLong totalNanos = new AtomicLong();
        final AtomicLong maxNanos = new AtomicLong();
        private boolean open;
        private long start;

        void record(long nanos) {
            if (nanos < 0) {
                return;
            }
            totalNanos.addAndGet(nanos);
            maxNanos.accumulateAndGet(nanos, Math::max);
        }

        public long count() { return count.get(); }
        public long totalNanos() { return totalNanos.get(); }
        public long maxNanos() { return maxNanos.get(); }

        void reset() {
            count.set(0);
            totalNanos.set(0);
            maxNanos.set(0);
            open = false;
        }
    }

    private final LongSupplier clock;
    private final BooleanSupplier submitSwitch;
    private final Timed[] phases = new Timed[Phase.values().length];
    private final AtomicLong submits = new AtomicLong();
    private final AtomicLong submitMaxPerFrame = new AtomicLong();
    private final AtomicLong drainMaxHandled = new AtomicLong();
    private final AtomicLong drainVanillaMaxQueued = new AtomicLong();
    private final AtomicLong drainsDeferred = new AtomicLong();
    private final AtomicLong drainsForced = new AtomicLong();
    private volatile boolean sodiumSeen;
    private volatile boolean drainSeen;
    private volatile boolean vanillaDrainSeen;
    private long submitDeadline;
    private long frameSubmits;

    public ChunkChurnStats(LongSupplier clock, BooleanSupplier submitSwitch) {
        this.clock = clock;
        this.submitSwitch = submitSwitch;
        for (int i = 0; i < phases.length; i++) {
            phases[i] = new Timed();
        }
    }

    public static ChunkChurnStats get() {
        return INSTANCE;
    }

    /** Sodium's frame start: a new submission window. */
    public void beginFrame() {
        sodiumSeen = true;
        submitDeadline = 0;
        frameSubmits = 0;
    }

    public void begin(Phase phase) {
        Timed t = phases[phase.ordinal()];
        t.count.incrementAndGet();
        t.open = true;
        t.start = clock.getAsLong();
    }

    public void end(Phase phase) {
        Timed t = phases[phase.ordinal()];
        if (!t.open) {
            return;
        }
        t.open = false;
        t.record(clock.getAsLong() - t.start);
    }

    public Timed phase(Phase phase) {
        return phases[phase.ordinal()];
    }

    /** A budgeted packet drain, recorded whole. */
    public void notePacketDrain(long nanos, int handled, boolean deferred, boolean forced) {
        drainSeen = true;
        Timed t = phases[Phase.PACKET_DRAIN.ordinal()];
        t.count.incrementAndGet();
        t.record(nanos);
        drainMaxHandled.accumulateAndGet(handled, Math::max);
        if (deferred) {
            drainsDeferred.incrementAndGet();
        }
        if (forced) {
            drainsForced.incrementAndGet();
        }
    }

    /** The game's own drain, with the queue size at its start. */
    public void notePacketDrainUnbudgeted(long nanos, int queued) {
        vanillaDrainSeen = true;
        Timed t = phases[Phase.PACKET_DRAIN_VANILLA.ordinal()];
        t.count.incrementAndGet();
        t.record(nanos);
        drainVanillaMaxQueued.accumulateAndGet(queued, Math::max);
    }

    /** One deferred rebuild task dequeued for submission. */
    public void noteDeferredSubmit() {
        submits.incrementAndGet();
        frameSubmits++;
        submitMaxPerFrame.accumulateAndGet(frameSubmits, Math::max);
    }

    /** Sodium's own budget answer, narrowed to 1.5 ms per frame when the switch is on. */
    public boolean hasBudgetRemaining(boolean sodiumSays) {
        return sodiumSays && (!submitSwitch.getAsBoolean() || submitBudgetRemaining());
    }

    public boolean submitBudgetRemaining() {
        long now = clock.getAsLong();
        if (submitDeadline == 0 || now - submitDeadline > STALE_DEADLINE_NANOS) {
            submitDeadline = now + SUBMIT_BUDGET_NANOS;
            return true;
        }
        return now < submitDeadline;
    }

    public boolean engaged() {
        return sodiumSeen || drainSeen || vanillaDrainSeen;
    }

    public boolean sodiumSeen() { return sodiumSeen; }
    public boolean drainSeen() { return drainSeen; }
    public boolean vanillaDrainSeen() { return vanillaDrainSeen; }
    public long submits() { return submits.get(); }
    public long submitMaxPerFrame() { return submitMaxPerFrame.get(); }
    public long drainMaxHandled() { return drainMaxHandled.get(); }
    public long drainVanillaMaxQueued() { return drainVanillaMaxQueued.get(); }
    public long drainsDeferred() { return drainsDeferred.get(); }
    public long drainsForced() { return drainsForced.get(); }

    /** Zeroes every counter and phase. */
    public void resetWindow() {
        for (Timed t : phases) {
            t.reset();
        }
        for (AtomicLong c : new AtomicLong[] {submits, submitMaxPerFrame, drainMaxHandled, drainVanillaMaxQueued,
                drainsDeferred, drainsForced}) {
            c.set(0);
        }
    }
}

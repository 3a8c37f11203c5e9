package dev.ostrel.client.perf;

import dev.ostrel.client.platform.Platform;
import java.util.function.BooleanSupplier;
import java.util.function.LongSupplier;

/**
 * The per-frame packet drain budget: in game, queued network packets are handled for at most 3 ms
 * per frame, and never cut short more than 8 frames in a row, so the queue cannot grow without bound.
 * Otherwise the game's own drain runs and is timed. Client thread only.
 */
public final class PacketBudget {
    public static final long BUDGET_NANOS = 3_000_000L;
    public static final int MAX_DEFERRED_FRAMES = 8;
    public static final int DEADLINE_CHECK_MASK = 3;

    /** The game's queue of received packets. */
    public interface PacketQueue {
        boolean closed();

        /** The next packet's handler, or null when the queue is empty. */
        Runnable poll();

        int size();
    }

    private static final PacketBudget INSTANCE = new PacketBudget(() -> Platform.get().clock().nanoTime(),
            PerfTweaks::packetBudget, ChunkChurnStats.get());

    private final LongSupplier clock;
    private final BooleanSupplier switchOn;
    private final ChunkChurnStats stats;
    private volatile boolean screenOpen;
    private int deferredFrames;
    private boolean timing;
    private long timingStart;
    private int timingQueued;

    public PacketBudget(LongSupplier clock, BooleanSupplier switchOn, ChunkChurnStats stats) {
        this.clock = clock;
        this.switchOn = switchOn;
        this.stats = stats;
    }

    public static PacketBudget get() {
        return INSTANCE;
    }

    public void noteScreen(boolean open) {
        screenOpen = open;
    }

    public boolean screenOpen() {
        return screenOpen;
    }

    /** Whether the budgeted drain applies this frame. */
    public boolean active(boolean onGameThread, boolean levelLoaded) {
        return switchOn.getAsBoolean() && onGameThread && levelLoaded && !screenOpen;
    }

    public long budgetNanos() {
        return BUDGET_NANOS;
    }

    public int deadlineCheckMask() {
        return DEADLINE_CHECK_MASK;
    }

    public boolean mayDefer() {
        return deferredFrames < MAX_DEFERRED_FRAMES;
    }

    public int deferredFrames() {
        return deferredFrames;
    }

    /** The budgeted drain in place of the game's; returns the packets handled. */
    public int drain(PacketQueue queue) {
        long start = clock.getAsLong();
        long deadline = start + BUDGET_NANOS;
        boolean forced = !mayDefer();
        boolean deferred = false;
        int handled = 0;
        while (!queue.closed()) {
            Runnable packet = queue.poll();
            if (packet == null) {
                break;
            }
            packet.run();
            handled++;
            if ((handled & DEADLINE_CHECK_MASK) == 0 && !forced && clock.getAsLong() >= deadline) {
                if (queue.size() > 0) {
                    deferred = true;
                    break;
                }
            }
        }
        stats.notePacketDrain(clock.getAsLong() - start, handled, deferred, forced);
        drainEnded(deferred);
        return handled;
    }

    public void drainEnded(boolean deferred) {
        deferredFrames = deferred ? deferredFrames + 1 : 0;
    }

    /** Start of the game's own drain: timed with its queue size. */
    public void beginUnbudgeted(int queued) {
        timing = true;
        timingStart = clock.getAsLong();
        timingQueued = queued;
    }

    public void endUnbudgeted() {
        if (!timing) {
            return;
        }
        timing = false;
        stats.notePacketDrainUnbudgeted(clock.getAsLong() - timingStart, timingQueued);
    }
}

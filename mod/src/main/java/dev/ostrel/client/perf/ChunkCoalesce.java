package dev.ostrel.client.perf;

import dev.ostrel.client.platform.Platform;
import java.util.Arrays;
import java.util.Iterator;
import java.util.List;
import java.util.Set;
import java.util.concurrent.atomic.AtomicLong;
import java.util.function.BooleanSupplier;
import java.util.function.LongSupplier;

/**
 * Rebuild coalescer for the Sodium renderer: far section rebuild requests are parked for 50 ms so a
 * burst of requests for one section costs one rebuild, and the chunk load-event queue is processed in
 * budgeted slices. Runs on the render thread; the counters may be read from any thread.
 */
public final class ChunkCoalesce {
    public static final long WINDOW_NANOS = 50_000_000L;
    public static final int NEAR_SECTIONS = 4;
    public static final int MAX_PARKED = 16384;
    public static final int MIN_EVENT_BUDGET = 8;

    private static final ChunkCoalesce INSTANCE = new ChunkCoalesce(
            () -> Platform.get().clock().nanoTime(), PerfTweaks::chunkRebuildDedup, PerfTweaks::chunkEventBudget);

    /** Issues one rebuild of a section, not marked important. */
    public interface Rebuild {
        void schedule(int x, int y, int z);
    }

    private final LongSupplier clock;
    private final BooleanSupplier dedupSwitch;
    private final BooleanSupplier eventSwitch;
    private final ParkedMap parked = new ParkedMap();
    private final long[] due = new long[MAX_PARKED];
    private int dueCount;
    private boolean cameraKnown;
    private int camX;
    private int camY;
    private int camZ;
    private boolean releasing;
    private volatile boolean dedupArmed;
    private volatile boolean eventArmed;
    private volatile int heldNow;

    final AtomicLong requests = new AtomicLong();
    final AtomicLong passedImportant = new AtomicLong();
    final AtomicLong passedNoCamera = new AtomicLong();
    final AtomicLong passedNear = new AtomicLong();
    final AtomicLong farRequests = new AtomicLong();
    final AtomicLong parkedCount = new AtomicLong();
    final AtomicLong coalesced = new AtomicLong();
    final AtomicLong released = new AtomicLong();
    final AtomicLong overflow = new AtomicLong();
    final AtomicLong droppedOnReset = new AtomicLong();
    final AtomicLong maxHeld = new AtomicLong();
    final AtomicLong eventDrains = new AtomicLong();
    final AtomicLong eventQueuedTotal = new AtomicLong();
    final AtomicLong eventQueuedMax = new AtomicLong();
    final AtomicLong eventProcessedMax = new AtomicLong();
    final AtomicLong eventDeferredTotal = new AtomicLong();
    final AtomicLong eventBacklogMax = new AtomicLong();

    public ChunkCoalesce(LongSupplier clock, BooleanSupplier dedupSwitch, BooleanSupplier eventSwitch) {
        this.clock = clock;
        this.dedupSwitch = dedupSwitch;
        this.eventSwitch = eventSwitch;
    }

    public static ChunkCoalesce get() {
        return INSTANCE;
    }

    /** The game's packed section coordinate (x 22 bits, z 22 bits, y 20 bits). */
    public static long pack(int x, int y, int z) {
        return ((long) (x & 0x3FFFFF) << 42) | ((long) (z & 0x3FFFFF) << 20) | (y & 0xFFFFF);
    }

    public static int unpackX(long p) {
        return (int) (p << 0 >> 42);
    }

    public static int unpackY(long p) {
        return (int) (p << 44 >> 44);
    }

    public static int unpackZ(long p) {
        return (int) (p << 22 >> 42);
    }

    /** True when the request was parked or merged and Sodium's own rebuild must be skipped. */
    public boolean noteRebuildRequest(int x, int y, int z, boolean important) {
        if (releasing) {
            return false;
        }
        dedupArmed = true;
        requests.incrementAndGet();
        if (important) {
            passedImportant.incrementAndGet();
            return false;
        }
        if (!cameraKnown) {
            passedNoCamera.incrementAndGet();
            return false;
        }
        int d = Math.max(Math.abs(x - camX), Math.max(Math.abs(y - camY), Math.abs(z - camZ)));
        if (d <= NEAR_SECTIONS) {
            passedNear.incrementAndGet();
            return false;
        }
        farRequests.incrementAndGet();
        if (!dedupSwitch.getAsBoolean()) {
            return false;
        }
        long key = pack(x, y, z);
        if (parked.contains(key)) {
            coalesced.incrementAndGet();
            return true;
        }
        if (parked.size() >= MAX_PARKED) {
            overflow.incrementAndGet();
            return false;
        }
        parked.put(key, clock.getAsLong() + WINDOW_NANOS);
        parkedCount.incrementAndGet();
        heldNow = parked.size();
        maxHeld.accumulateAndGet(parked.size(), Math::max);
        return true;
    }

    /** Takes the camera's section position; null clears it. */
    public void beginFrame(int[] cameraSection) {
        if (cameraSection == null) {
            cameraKnown = false;
        } else {
            cameraKnown = true;
            camX = cameraSection[0];
            camY = cameraSection[1];
            camZ = cameraSection[2];
        }
    }

    /** Removes the packed positions whose due time has come; {@link #due(int)} reads them. Returns their count. */
    public int pollDue() {
        dueCount = parked.size() == 0 ? 0 : parked.takeDue(clock.getAsLong(), due);
        released.addAndGet(dueCount);
        heldNow = parked.size();
        return dueCount;
    }

    /** The i-th position of the last {@link #pollDue}. */
    public long due(int i) {
        return due[i];
    }

    /** Frame start: camera, then every due section rebuilt through Sodium with releasing set. */
    public void frame(int[] cameraSection, Rebuild rebuild) {
        beginFrame(cameraSection);
        int n = pollDue();
        if (n == 0) {
            return;
        }
        beginRelease();
        try {
            for (int i = 0; i < n; i++) {
                long p = due[i];
                rebuild.schedule(unpackX(p), unpackY(p), unpackZ(p));
            }
        } finally {
            endRelease();
        }
    }

    public void beginRelease() {
        releasing = true;
    }

    public void endRelease() {
        releasing = false;
    }

    /** Renderer teardown: every parked section is dropped and counted. */
    public void discard() {
        droppedOnReset.addAndGet(parked.size());
        parked.clear();
        heldNow = 0;
        cameraKnown = false;
    }

    /** The entries of the load-event queue to process now; the rest stay queued. */
    public <T> Set<T> sliceLoadQueue(Set<T> queue) {
        eventArmed = true;
        eventDrains.incrementAndGet();
        int size = queue.size();
        eventQueuedTotal.addAndGet(size);
        eventQueuedMax.accumulateAndGet(size, Math::max);
        int budget = Math.max(MIN_EVENT_BUDGET, size / 8);
        if (!eventSwitch.getAsBoolean() || size <= budget) {
            eventProcessedMax.accumulateAndGet(size, Math::max);
            return queue;
        }
        Set<T> slice = new java.util.LinkedHashSet<>(budget * 2);
        Iterator<T> it = queue.iterator();
        while (slice.size() < budget && it.hasNext()) {
            slice.add(it.next());
            it.remove();
        }
        int rest = queue.size();
        eventDeferredTotal.addAndGet(rest);
        eventProcessedMax.accumulateAndGet(slice.size(), Math::max);
        eventBacklogMax.accumulateAndGet(rest, Math::max);
        return slice;
    }

    public boolean engaged() {
        return dedupArmed || eventArmed;
    }

    public boolean dedupEngaged() {
        return dedupArmed;
    }

    public boolean eventEngaged() {
        return eventArmed;
    }

    public int heldNow() {
        return heldNow;
    }

    public double windowMs() {
        return WINDOW_NANOS / 1e6;
    }

    public long requests() { return requests.get(); }
    public long passedImportant() { return passedImportant.get(); }
    public long passedNoCamera() { return passedNoCamera.get(); }
    public long passedNear() { return passedNear.get(); }
    public long farRequests() { return farRequests.get(); }
    public long parked() { return parkedCount.get(); }
    public long coalesced() { return coalesced.get(); }
    public long released() { return released.get(); }
    public long overflow() { return overflow.get(); }
    public long droppedOnReset() { return droppedOnReset.get(); }
    public long maxHeld() { return maxHeld.get(); }
    public long eventDrains() { return eventDrains.get(); }
    public long eventQueuedTotal() { return eventQueuedTotal.get(); }
    public long eventQueuedMax() { return eventQueuedMax.get(); }
    public long eventProcessedMax() { return eventProcessedMax.get(); }
    public long eventDeferredTotal() { return eventDeferredTotal.get(); }
    public long eventBacklogMax() { return eventBacklogMax.get(); }

    /** Zeroes every counter; parked requests stay. */
    public void resetWindow() {
        for (AtomicLong c : List.of(requests, passedImportant, passedNoCamera, passedNear, farRequests, parkedCount,
                coalesced, released, overflow, droppedOnReset, maxHeld, eventDrains, eventQueuedTotal,
                eventQueuedMax, eventProcessedMax, eventDeferredTotal, eventBacklogMax)) {
            c.set(0);
        }
    }

    /**
     * Packed section position to due time: open addressing with linear probing over a table twice the
     * cap for membership, plus a ring in parking order. Due times are the monotonic clock plus a fixed
     * window, so the ring is ordered by due time and the due scan stops at the first entry not yet due.
     * Allocated once: no boxing, no growth, constant time per request.
     */
    static final class ParkedMap {
        private static final int CAPACITY = MAX_PARKED * 2;
        private final long[] keys = new long[CAPACITY];
        private final long[] values = new long[CAPACITY];
        private final boolean[] used = new boolean[CAPACITY];
        private final long[] ringKeys = new long[MAX_PARKED];
        private final long[] ringDue = new long[MAX_PARKED];
        private int head;
        private int size;

        private static int slot(long key) {
            long h = key * 0x9E3779B97F4A7C15L;
            return (int) (h ^ (h >>> 32)) & (CAPACITY - 1);
        }

        int size() {
            return size;
        }

        boolean contains(long key) {
            for (int i = slot(key); used[i]; i = (i + 1) & (CAPACITY - 1)) {
                if (keys[i] == key) {
                    return true;
                }
            }
            return false;
        }

        void put(long key, long value) {
            int i = slot(key);
            while (used[i]) {
                if (keys[i] == key) {
                    values[i] = value;
                    return;
                }
                i = (i + 1) & (CAPACITY - 1);
            }
            if (size >= MAX_PARKED) {
                return;
            }
            used[i] = true;
            keys[i] = key;
            values[i] = value;
            int tail = (head + size) % MAX_PARKED;
            ringKeys[tail] = key;
            ringDue[tail] = value;
            size++;
        }

        /** Moves every key due by now into out, in parking order, removing them; returns how many. */
        int takeDue(long now, long[] out) {
            int n = 0;
            while (size > 0 && ringDue[head] <= now) {
                long key = ringKeys[head];
                head = (head + 1) % MAX_PARKED;
                remove(key);
                out[n++] = key;
            }
            return n;
        }

        private void remove(long key) {
            int i = slot(key);
            while (used[i] && keys[i] != key) {
                i = (i + 1) & (CAPACITY - 1);
            }
            if (!used[i]) {
                return;
            }
            used[i] = false;
            size--;
            // shift later members of the probe run back so lookups still find them
            for (int j = (i + 1) & (CAPACITY - 1); used[j]; j = (j + 1) & (CAPACITY - 1)) {
                int home = slot(keys[j]);
                boolean between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
                if (!between) {
                    used[i] = true;
                    keys[i] = keys[j];
                    values[i] = values[j];
                    used[j] = false;
                    i = j;
                }
            }
        }

        void clear() {
            Arrays.fill(used, false);
            size = 0;
            head = 0;
        }
    }
}

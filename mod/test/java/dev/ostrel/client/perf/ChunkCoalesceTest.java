package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ChunkCoalesceTest {
    private long now = 1_000_000_000L;
    private boolean dedup = true;
    private boolean events = true;
    private final ChunkCoalesce c = new ChunkCoalesce(() -> now, () -> dedup, () -> events);
    private final List<String> rebuilt = new ArrayList<>();

    private void frame(int[] camera) {
        c.frame(camera, (x, y, z) -> {
            rebuilt.add(x + "," + y + "," + z);
            // a rebuild issued by the release itself must pass straight through
            assertFalse(c.noteRebuildRequest(x, y, z, false));
        });
    }

    @Test
    void nearImportantAndCameraLessRequestsAreNeverDelayed() {
        assertFalse(c.noteRebuildRequest(50, 0, 50, false), "no camera section yet");
        frame(new int[] {0, 4, 0});
        assertFalse(c.noteRebuildRequest(4, 0, -4, false), "Chebyshev distance 4 is near");
        assertFalse(c.noteRebuildRequest(40, 4, 40, true), "important");
        assertTrue(c.noteRebuildRequest(5, 4, 0, false), "distance 5 is far");
        assertEquals(1, c.passedNoCamera());
        assertEquals(1, c.passedNear());
        assertEquals(1, c.passedImportant());
        assertEquals(1, c.farRequests());
        frame(null);
        assertFalse(c.noteRebuildRequest(40, 4, 40, false), "a frame without camera clears the section");
    }

    @Test
    void tenFarRequestsWithinTheWindowCostOneRebuildAfterFiftyMilliseconds() {
        frame(new int[] {0, 0, 0});
        for (int i = 0; i < 10; i++) {
            assertTrue(c.noteRebuildRequest(-30, -2, 12, false));
            now += 2_000_000L;
        }
        assertEquals(1, c.parked());
        assertEquals(9, c.coalesced());
        now = 1_000_000_000L + 49_000_000L;
        frame(new int[] {0, 0, 0});
        assertEquals(List.of(), rebuilt, "not due before 50 ms");
        now = 1_000_000_000L + 50_000_000L;
        frame(new int[] {0, 0, 0});
        assertEquals(List.of("-30,-2,12"), rebuilt, "negative coordinates survive packing");
        frame(new int[] {0, 0, 0});
        assertEquals(1, rebuilt.size());
        assertEquals(1, c.released());
        assertEquals(0, c.heldNow());
    }

    @Test
    void dedupOffCountsFarRequestsButPassesThem() {
        dedup = false;
        frame(new int[] {0, 0, 0});
        assertFalse(c.noteRebuildRequest(20, 0, 0, false));
        assertEquals(1, c.farRequests());
        assertEquals(0, c.parked());
    }

    @Test
    void teardownDropsEveryParkedRequestAndAFullMapPassesNewOnes() {
        frame(new int[] {0, 0, 0});
        for (int i = 0; i < ChunkCoalesce.MAX_PARKED; i++) {
            assertTrue(c.noteRebuildRequest(100 + i % 1000, i / 1000, 100, false));
        }
        assertFalse(c.noteRebuildRequest(-500, 0, -500, false), "beyond 16384 parked a request passes");
        assertEquals(1, c.overflow());
        assertEquals(ChunkCoalesce.MAX_PARKED, c.maxHeld());
        c.discard();
        assertEquals(ChunkCoalesce.MAX_PARKED, c.droppedOnReset());
        now += 100_000_000L;
        frame(new int[] {0, 0, 0});
        assertEquals(List.of(), rebuilt);
        c.resetWindow();
        assertEquals(0, c.requests());
    }

    @ParameterizedTest(name = "queue {0} -> {1} now, {2} later")
    @CsvSource({"100, 12, 88", "64, 8, 56", "8, 8, 0", "5, 5, 0", "800, 100, 700"})
    void loadQueueIsProcessedInBudgetedSlices(int size, int now, int later) {
        Set<Integer> queue = new LinkedHashSet<>();
        for (int i = 0; i < size; i++) {
            queue.add(i);
        }
        Set<Integer> slice = c.sliceLoadQueue(queue);
        assertEquals(now, slice.size());
        assertEquals(later, slice == queue ? 0 : queue.size());
        if (slice != queue) {
            assertTrue(slice.contains(0) && slice.contains(now - 1), "the first entries in queue order");
        }
    }

    @Test
    void eventBudgetOffProcessesTheWholeQueue() {
        events = false;
        Set<Integer> queue = new LinkedHashSet<>();
        for (int i = 0; i < 100; i++) {
            queue.add(i);
        }
        assertEquals(queue, c.sliceLoadQueue(queue));
        assertEquals(100, c.eventProcessedMax());
    }

    @Test
    void submissionBudgetAllowsTheFirstAndStopsAfterOnePointFiveMilliseconds() {
        boolean[] on = {true};
        ChunkChurnStats s = new ChunkChurnStats(() -> now, () -> on[0]);
        s.beginFrame();
        assertTrue(s.hasBudgetRemaining(true), "the first check of a frame is always allowed");
        now += 1_400_000L;
        assertTrue(s.hasBudgetRemaining(true));
        now += 100_000L;
        assertFalse(s.hasBudgetRemaining(true), "1.5 ms after the first check");
        assertFalse(s.hasBudgetRemaining(false), "Sodium's own no stays no");
        now += 101_500_000L;
        assertTrue(s.hasBudgetRemaining(true), "a deadline older than 100 ms is stale");
        s.beginFrame();
        now += 5_000_000L;
        assertTrue(s.hasBudgetRemaining(true), "a new frame starts a new window");
        on[0] = false;
        now += 5_000_000L;
        assertTrue(s.hasBudgetRemaining(true));
    }

    @Test
    void phasesRecordOnlyWhenOpenAndDrainsKeepTheirLargestFigures() {
        ChunkChurnStats s = new ChunkChurnStats(() -> now, () -> true);
        s.end(ChunkChurnStats.Phase.CHUNK_EVENTS);
        s.begin(ChunkChurnStats.Phase.CHUNK_EVENTS);
        now += 3_000_000L;
        s.end(ChunkChurnStats.Phase.CHUNK_EVENTS);
        s.end(ChunkChurnStats.Phase.CHUNK_EVENTS);
        ChunkChurnStats.Timed ev = s.phase(ChunkChurnStats.Phase.CHUNK_EVENTS);
        assertEquals(1, ev.count());
        assertEquals(3_000_000L, ev.totalNanos());
        s.notePacketDrain(2_000_000L, 40, true, false);
        s.notePacketDrain(1_000_000L, 12, false, true);
        assertEquals(40, s.drainMaxHandled());
        assertEquals(1, s.drainsDeferred());
        assertEquals(1, s.drainsForced());
        s.resetWindow();
        assertEquals(0, s.phase(ChunkChurnStats.Phase.PACKET_DRAIN).count());
        assertTrue(s.engaged(), "armed flags outlive a window reset");
    }

    @Test
    void theParkedTableAgreesWithAPlainMapUnderMixedParkingAndRelease() {
        ChunkCoalesce.ParkedMap map = new ChunkCoalesce.ParkedMap();
        java.util.Map<Long, Long> reference = new java.util.HashMap<>();
        java.util.SplittableRandom r = new java.util.SplittableRandom(11);
        long[] out = new long[ChunkCoalesce.MAX_PARKED];
        for (long t = 0; t < 4000; t++) {
            for (int i = 0; i < 6; i++) {
                // a small coordinate range makes probe runs collide and wrap
                long key = ChunkCoalesce.pack(r.nextInt(-40, 40), r.nextInt(-4, 4), r.nextInt(-40, 40));
                if (!reference.containsKey(key) && reference.size() < ChunkCoalesce.MAX_PARKED) {
                    reference.put(key, t + 5); // due times follow parking order, as with the real clock
                    map.put(key, reference.get(key));
                }
            }
            int n = map.takeDue(t, out);
            Set<Long> taken = new java.util.HashSet<>();
            for (int i = 0; i < n; i++) {
                taken.add(out[i]);
            }
            long now = t;
            Set<Long> want = new java.util.HashSet<>();
            reference.forEach((k, v) -> {
                if (v <= now) {
                    want.add(k);
                }
            });
            assertEquals(want, taken, "tick " + t);
            want.forEach(reference::remove);
            assertEquals(reference.size(), map.size());
            for (Long k : reference.keySet()) {
                assertTrue(map.contains(k));
            }
        }
    }
}

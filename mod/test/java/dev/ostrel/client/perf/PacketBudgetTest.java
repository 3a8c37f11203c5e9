package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import dev.ostrel.client.hook.PassengerRetryHook;
import org.junit.jupiter.api.Test;

class PacketBudgetTest {
    private long now = 1_000_000_000L;
    private final ChunkChurnStats stats = new ChunkChurnStats(() -> now, () -> true);
    private final PacketBudget budget = new PacketBudget(() -> now, () -> true, stats);

    /** A queue whose packets each take half a millisecond on the fake clock. */
    private final class Queue implements PacketBudget.PacketQueue {
        final Deque<Runnable> packets = new ArrayDeque<>();

        Queue fill(int n) {
            for (int i = 0; i < n; i++) {
                packets.add(() -> now += 500_000L);
            }
            return this;
        }

        @Override
        public boolean closed() {
            return false;
        }

        @Override
        public Runnable poll() {
            return packets.poll();
        }

        @Override
        public int size() {
            return packets.size();
        }
    }

    @Test
    void aFrameStopsAtTheFirstMultipleOfFourAfterThreeMillisecondsAndNeverDefersMoreThanEightFrames() {
        Queue q = new Queue();
        for (int frame = 1; frame <= 8; frame++) {
            q.fill(10); // 5 ms worth each frame
            int handled = budget.drain(q);
            assertEquals(8, handled, "frame " + frame + ": 3 ms pass at packet 6, the check runs at 8");
        }
        assertEquals(8 * 2, q.size());
        assertFalse(budget.mayDefer());
        q.fill(10);
        assertEquals(26, budget.drain(q), "the 9th frame is forced to empty the queue");
        assertEquals(0, q.size());
        assertEquals(0, budget.deferredFrames());
        assertEquals(8, stats.drainsDeferred());
        assertEquals(1, stats.drainsForced());
        assertEquals(26, stats.drainMaxHandled());
    }

    @Test
    void aDrainThatEmptiesTheQueueIsNotDeferred() {
        Queue q = new Queue().fill(8);
        assertEquals(8, budget.drain(q));
        assertEquals(0, budget.deferredFrames());
    }

    @Test
    void theBudgetAppliesOnlyInGameOnTheClientThreadWithNoScreen() {
        assertTrue(budget.active(true, true));
        assertFalse(budget.active(false, true));
        assertFalse(budget.active(true, false));
        budget.noteScreen(true);
        assertFalse(budget.active(true, true), "chat or any screen open: the game's own drain runs");
        assertFalse(new PacketBudget(() -> now, () -> false, stats).active(true, true));
        budget.beginUnbudgeted(42);
        now += 7_000_000L;
        budget.endUnbudgeted();
        budget.endUnbudgeted();
        assertEquals(1, stats.phase(ChunkChurnStats.Phase.PACKET_DRAIN_VANILLA).count());
        assertEquals(7_000_000L, stats.phase(ChunkChurnStats.Phase.PACKET_DRAIN_VANILLA).totalNanos());
        assertEquals(42, stats.drainVanillaMaxQueued());
    }

    @Test
    void aPassengersPacketBeforeItsVehicleIsReplayedOnceAfterTheVehicleArrives() {
        Object packet = "passengers of 7";
        assertFalse(PassengerRetryHook.setEntityPassengers(7, packet, true, true, true),
                "a known vehicle is handled by the game");
        assertFalse(PassengerRetryHook.setEntityPassengers(7, packet, false, false, true),
                "off the client thread nothing happens");
        assertTrue(PassengerRetryHook.setEntityPassengers(7, packet, false, true, true));
        List<Object> replayed = new ArrayList<>();
        PassengerRetryHook.addEntity(8, replayed::add);
        PassengerRetryHook.addEntity(7, replayed::add);
        PassengerRetryHook.addEntity(7, replayed::add);
        assertEquals(List.of(packet), replayed, "replayed once, for its own vehicle");
    }

    @Test
    void sixtyFourUnresolvedVehiclesFillTheBufferUntilAnEntryIsOlderThanFiveSeconds() {
        PassengerRetry retry = new PassengerRetry(() -> now);
        long first = now;
        for (int id = 0; id < 64; id++) {
            assertTrue(retry.store(id, "p" + id));
            now += 10_000_000L;
        }
        assertFalse(retry.store(100, "late"));
        assertTrue(retry.store(5, "newer for 5"), "a later packet for a held vehicle replaces the earlier");
        assertSame("newer for 5", retry.take(5));
        assertTrue(retry.store(5, "again"));
        now = first + PassengerRetry.MAX_AGE_NANOS + 1;
        assertTrue(retry.store(100, "after purge"), "the entry of vehicle 0 is older than 5 s");
        assertNull(retry.take(0));
        assertEquals("p1", retry.take(1));
    }
}

package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;

/** The end of an AOT training recording and the game's exit never overlap. */
class AotTrainingTest {
    private static final long CEILING_S = 300;

    @Test
    void anExitThatBeginsWhileTheRecordingIsWrittenWaitsForIt() throws Exception {
        CountDownLatch entered = new CountDownLatch(1);
        CountDownLatch release = new CountDownLatch(1);
        List<String> order = new CopyOnWriteArrayList<>();
        AotTraining training = new AotTraining(() -> {
            entered.countDown();
            try {
                release.await(CEILING_S, TimeUnit.SECONDS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            order.add("written");
        });
        Thread writer = new Thread(training::end);
        writer.start();
        assertTrue(entered.await(CEILING_S, TimeUnit.SECONDS));
        Thread exit = new Thread(() -> {
            training.holdExit();
            order.add("exit");
        });
        exit.start();
        // The exit waits on the write, which the test holds until it sees that.
        long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(CEILING_S);
        while (exit.getState() != Thread.State.WAITING && System.nanoTime() < until) {
            Thread.sleep(5);
        }
        assertEquals(Thread.State.WAITING, exit.getState());
        assertTrue(order.isEmpty());
        release.countDown();
        exit.join(TimeUnit.SECONDS.toMillis(CEILING_S));
        writer.join(TimeUnit.SECONDS.toMillis(CEILING_S));
        assertEquals(List.of("written", "exit"), order);
    }

    @Test
    void anExitUnderWayMeansTheRecordingIsNeverStartedAndItStartsOnce() {
        AtomicInteger runs = new AtomicInteger();
        AotTraining exiting = new AotTraining(runs::incrementAndGet);
        exiting.holdExit();
        assertFalse(exiting.end());
        assertEquals(0, runs.get());

        AotTraining once = new AotTraining(runs::incrementAndGet);
        assertTrue(once.end());
        assertFalse(once.end());
        assertEquals(1, runs.get());
    }

    @Test
    void onlyATrainingRunRecords() {
        assertTrue(AotTraining.recording(List.of("-Xmx2G", "-XX:AOTMode=record", "-XX:AOTConfiguration=/x.aotconf")));
        assertFalse(AotTraining.recording(List.of("-Xmx2G", "-XX:AOTCache=/x.aot")));
        assertFalse(AotTraining.recording(List.of()));
    }
}

package dev.ostrel.client.base;

import dev.ostrel.client.platform.Platform;
import java.util.Queue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.Executor;

/** Work that other threads hand to the game's client thread; run at the end of the next tick. */
public final class ClientTasks {
    private ClientTasks() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Queue<Runnable> QUEUE = new ConcurrentLinkedQueue<>();
    private static volatile boolean hooked;

    /** The executor that posts to the client thread; hooks the tick on first use. */
    public static Executor executor() {
        if (!hooked) {
            synchronized (ClientTasks.class) {
                if (!hooked) {
                    Platform.get().events().onEndTick(ClientTasks::drain);
                    hooked = true;
                }
            }
        }
        return QUEUE::add;
    }

    /** Runs what is queued now; a failing task is logged and the rest still run. */
    public static void drain() {
        Runnable r;
        while ((r = QUEUE.poll()) != null) {
            try {
                r.run();
            } catch (OutOfMemoryError oom) {
                throw oom;
            } catch (RuntimeException | LinkageError e) {
                LOG.warnOnce("client-task", "Ostrel: a client task failed: {}", e.toString());
            }
        }
    }
}

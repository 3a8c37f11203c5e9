package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.time.Duration;
import java.util.concurrent.atomic.AtomicLong;
import jdk.jfr.consumer.RecordedEvent;
import jdk.jfr.consumer.RecordingStream;

/** In-process flight-recorder telemetry: GC pauses, VM operations, compilation, deopts, stalls, monitor waits. */
public final class OstrelJfr {
    private OstrelJfr() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final AtomicLong GC_NANOS = new AtomicLong();
    private static final AtomicLong GC_COUNT = new AtomicLong();
    private static final AtomicLong VM_OP_NANOS = new AtomicLong();
    private static final AtomicLong COMPILE_NANOS = new AtomicLong();
    private static final AtomicLong DEOPTS = new AtomicLong();
    private static final AtomicLong ALLOC_STALLS = new AtomicLong();
    private static final AtomicLong MONITOR_NANOS = new AtomicLong();
    private static volatile boolean running;
    private static volatile RecordingStream stream;

    /** Totals so far, times in milliseconds. */
    public record Snapshot(long gcPauseCount, double gcPauseTotalMs, double vmOpTotalMs, double compileTotalMs,
                           long deoptCount, long allocationStallCount, double monitorWaitTotalMs) {
        public Snapshot minus(Snapshot o) {
            return new Snapshot(gcPauseCount - o.gcPauseCount, gcPauseTotalMs - o.gcPauseTotalMs,
                    vmOpTotalMs - o.vmOpTotalMs, compileTotalMs - o.compileTotalMs, deoptCount - o.deoptCount,
                    allocationStallCount - o.allocationStallCount, monitorWaitTotalMs - o.monitorWaitTotalMs);
        }
    }

    /** Opens the recording stream and starts it asynchronously; closes it when the client stops. */
    public static synchronized void init() {
        if (running) {
            return;
        }
        try {
            RecordingStream rs = new RecordingStream();
            rs.enable("jdk.GCPhasePause").withThreshold(Duration.ZERO);
            rs.enable("jdk.ExecuteVMOperation").withThreshold(Duration.ofMillis(1));
            rs.enable("jdk.Compilation").withThreshold(Duration.ofMillis(2));
            rs.enable("jdk.Deoptimization");
            rs.enable("jdk.ZAllocationStall").withThreshold(Duration.ZERO);
            rs.enable("jdk.JavaMonitorEnter").withThreshold(Duration.ofMillis(2));
            rs.setReuse(true);
            rs.setOrdered(false);
            rs.setMaxSize(16_777_216);
            rs.onEvent("jdk.GCPhasePause", e -> {
                GC_NANOS.addAndGet(nanos(e));
                GC_COUNT.incrementAndGet();
            });
            rs.onEvent("jdk.ExecuteVMOperation", e -> VM_OP_NANOS.addAndGet(nanos(e)));
            rs.onEvent("jdk.Compilation", e -> COMPILE_NANOS.addAndGet(nanos(e)));
            rs.onEvent("jdk.Deoptimization", e -> DEOPTS.incrementAndGet());
            rs.onEvent("jdk.ZAllocationStall", e -> ALLOC_STALLS.incrementAndGet());
            rs.onEvent("jdk.JavaMonitorEnter", e -> MONITOR_NANOS.addAndGet(nanos(e)));
            // start() blocks on the thread it runs on; a daemon thread keeps the stream from holding the
            // runtime open at exit (startAsync runs on a thread that is not a daemon)
            Thread t = new Thread(rs::start, "ostrel-jfr");
            t.setDaemon(true);
            t.start();
            stream = rs;
            running = true;
            LOG.info("Ostrel: in-process JFR telemetry running");
            Platform.get().events().onClientStopping(OstrelJfr::closeAsync);
        } catch (Throwable t) {
            if (t instanceof OutOfMemoryError oom) {
                throw oom;
            }
            LOG.warn("Ostrel: JFR telemetry unavailable ({})", String.valueOf(t.getMessage()));
        }
    }

    private static long nanos(RecordedEvent e) {
        return e.getDuration().toNanos();
    }

    private static void closeAsync() {
        RecordingStream rs = stream;
        if (rs == null) {
            return;
        }
        Thread t = new Thread(() -> {
            rs.close();
            running = false;
        }, "ostrel-jfr-close");
        t.setDaemon(true);
        t.start();
    }

    public static boolean running() {
        return running;
    }

    public static boolean ready() {
        return running;
    }

    public static Snapshot snapshot() {
        return new Snapshot(GC_COUNT.get(), GC_NANOS.get() / 1e6, VM_OP_NANOS.get() / 1e6, COMPILE_NANOS.get() / 1e6,
                DEOPTS.get(), ALLOC_STALLS.get(), MONITOR_NANOS.get() / 1e6);
    }
}

package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import java.lang.management.ManagementFactory;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import javax.management.ObjectName;

/**
 * Ends the runtime's AOT training recording once the game is up (its first title screen), from
 * inside the runtime, so that the game's exit has no configuration left to write; the launcher
 * reads the runtime's own line that the configuration was written. The runtime must never write
 * it for a request and for its exit at once (it crashes): an exit that begins while the recording
 * is written waits for it, and one that began first means it is never started.
 */
public final class AotTraining {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final AtomicBoolean SCHEDULED = new AtomicBoolean();

    private final Object lock = new Object();
    private final Runnable endRecording;
    private boolean exiting;
    private boolean writing;
    private boolean started;

    AotTraining(Runnable endRecording) {
        this.endRecording = endRecording;
    }

    /** Whether the runtime's options record a training run. */
    static boolean recording(List<String> inputArguments) {
        return inputArguments.contains("-XX:AOTMode=record");
    }

    /** At the first title screen: on a training run, a thread of its own ends the recording. */
    public static void atTitle() {
        if (!recording(ManagementFactory.getRuntimeMXBean().getInputArguments()) || !SCHEDULED.compareAndSet(false, true)) {
            return;
        }
        AotTraining training = new AotTraining(AotTraining::endThroughDiagnostics);
        try {
            Runtime.getRuntime().addShutdownHook(new Thread(training::holdExit, "ostrel-aot-exit"));
        } catch (IllegalStateException exitUnderWay) {
            return;
        }
        Thread worker = new Thread(training::end, "ostrel-aot-record");
        worker.setDaemon(true);
        worker.start();
    }

    /** Writes the configuration now, on this thread, unless the exit has begun; once. */
    boolean end() {
        synchronized (lock) {
            if (exiting || started) {
                return false;
            }
            started = true;
            writing = true;
        }
        try {
            endRecording.run();
        } finally {
            synchronized (lock) {
                writing = false;
                lock.notifyAll();
            }
        }
        return true;
    }

    /** The exit's part: from now on nothing starts, and a write under way is waited for. */
    void holdExit() {
        synchronized (lock) {
            exiting = true;
            while (writing) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return;
                }
            }
        }
    }

    private static void endThroughDiagnostics() {
        try {
            ManagementFactory.getPlatformMBeanServer().invoke(new ObjectName("com.sun.management:type=DiagnosticCommand"),
                    "aotEndRecording", new Object[0], new String[0]);
        } catch (Exception | LinkageError e) {
            // A runtime without the command writes the configuration in its exit instead.
            LOG.debug("AOT recording left to the exit: {}", e.toString());
        }
    }
}

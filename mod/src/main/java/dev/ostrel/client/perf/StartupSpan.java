package dev.ostrel.client.perf;

import dev.ostrel.client.base.LauncherContract;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import java.lang.management.ManagementFactory;
import java.util.Locale;
import java.util.Optional;
import java.util.concurrent.atomic.AtomicBoolean;

/** Logs how long the game took from the Play click (or its own start) to the title screen. */
public final class StartupSpan {
    private StartupSpan() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final AtomicBoolean DONE = new AtomicBoolean();
    private static volatile boolean exitAtTitle;

    /** Whether the game is to stop at the first title screen (the launcher's start-up check). */
    public static void exitAtTitle(boolean on) {
        exitAtTitle = on;
    }

    /** Called for every screen change; acts once, on the first title screen. */
    public static void noteScreen(Optional<ScreenPort.GameScreen> screen) {
        if (screen.isEmpty() || !screen.get().kind().equals("title") || !DONE.compareAndSet(false, true)) {
            return;
        }
        long now = System.currentTimeMillis();
        long vmStart = ManagementFactory.getRuntimeMXBean().getStartTime();
        LOG.info("{}", line(now, vmStart, LauncherContract.get().playT0()));
        AotTraining.atTitle();
        if (exitAtTitle) {
            Platform.get().host().requestStop();
        }
    }

    /** The start-up line for the given wall times in milliseconds. */
    public static String line(long now, long vmStart, long t0) {
        if (t0 > 0 && t0 <= vmStart) {
            return String.format(Locale.ROOT, "startup: click-to-title %.1fs (launcher %.1fs, game %.1fs)",
                    (now - t0) / 1000.0, (vmStart - t0) / 1000.0, (now - vmStart) / 1000.0);
        }
        return String.format(Locale.ROOT, "startup: game-to-title %.1fs", (now - vmStart) / 1000.0);
    }
}

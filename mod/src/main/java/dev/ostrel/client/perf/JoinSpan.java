package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import java.util.Locale;
import java.util.Optional;

/** Times a world join from the click (open world or connect) through login to the first frame in the world. */
public final class JoinSpan {
    private JoinSpan() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean ready;
    private static volatile long clickMillis;
    private static volatile long loginMillis;
    private static volatile boolean multiplayer;

    public static void init() {
        ready = true;
        Platform.get().events().onJoin(JoinSpan::noteLogin);
        Platform.get().events().onDisconnect(JoinSpan::clear);
    }

    public static boolean ready() {
        return ready;
    }

    private static long now() {
        return Platform.get().clock().currentTimeMillis();
    }

    /** Opening or creating a singleplayer world. */
    public static void noteWorldOpen() {
        clickMillis = now();
        loginMillis = 0;
        multiplayer = false;
    }

    public static void stampSingleplayerJoin() {
        noteWorldOpen();
    }

    public static void noteLogin() {
        if (clickMillis != 0 && loginMillis == 0) {
            loginMillis = now();
        }
    }

    /** Every screen change: a connect screen starts a multiplayer span, no screen after login ends the span. */
    public static void noteScreen(Optional<ScreenPort.GameScreen> screen) {
        if (screen.isPresent()) {
            String kind = screen.get().kind();
            if (kind.equals("connect")) {
                clickMillis = now();
                loginMillis = 0;
                multiplayer = true;
            } else if (kind.equals("title") && loginMillis == 0) {
                clear();
            }
            return;
        }
        if (clickMillis != 0 && loginMillis != 0) {
            LOG.info("{}", line(now(), clickMillis, loginMillis, multiplayer));
            clear();
        }
    }

    public static String line(long now, long click, long login, boolean multi) {
        return String.format(Locale.ROOT, "join: click-to-ingame %.1fs (login %.1fs, terrain %.1fs) [%s]",
                (now - click) / 1000.0, (login - click) / 1000.0, (now - login) / 1000.0,
                multi ? "multiplayer" : "singleplayer");
    }

    static void clear() {
        clickMillis = 0;
        loginMillis = 0;
    }

    public static long joinStartNanos() {
        return clickMillis;
    }
}

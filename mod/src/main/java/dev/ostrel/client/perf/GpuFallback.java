package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;

/**
 * The shared fallback of the GPU-bound components: the first failure switches the component off for
 * the rest of the game, is logged once with its reason and cause, and the component's switch then
 * reads off so the game's own path runs.
 */
public final class GpuFallback {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private final String warning;
    private volatile String reason;

    /** The warning has one "{}" for the reason (and the cause when there is one). */
    public GpuFallback(String warning) {
        this.warning = warning;
    }

    public boolean broken() {
        return reason != null;
    }

    /** The reason the component went off, or null while it works. */
    public String reason() {
        return reason;
    }

    /** Switches the component off; only the first call logs. */
    public synchronized boolean disable(String why, Throwable cause) {
        if (reason != null) {
            return false;
        }
        reason = cause == null ? why : why + cause;
        LOG.warn(warning, reason);
        return true;
    }

    /** The component's effective switch: configured on and not broken. */
    public boolean on(boolean configured) {
        return configured && reason == null;
    }
}

package dev.ostrel.client.video;

/** The mod's own idle frame-rate limit; 0 when it asks for none. */
public final class OstrelIdleThrottle {
    private OstrelIdleThrottle() {}

    public static int limit() {
        return 0;
    }
}

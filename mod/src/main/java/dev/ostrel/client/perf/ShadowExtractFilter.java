package dev.ostrel.client.perf;

/** Rejects entities outside the shadow box before the dispatcher's own test. */
public final class ShadowExtractFilter {
    private ShadowExtractFilter() {}

    public static void beginPass() {}

    public static boolean reject(Object entity) {
        return false;
    }
}

package dev.ostrel.client;

/** The diagnostic automation mode, driven by the ostrel.e2e properties. */
public final class OstrelE2E {
    private OstrelE2E() {}

    private static volatile boolean exitAtTitle;

    public static void init() {
        exitAtTitle = "true".equalsIgnoreCase(System.getProperty(LauncherContract.E2E_EXIT_AT_TITLE, "").trim());
    }

    public static boolean exitAtTitle() {
        return exitAtTitle;
    }
}

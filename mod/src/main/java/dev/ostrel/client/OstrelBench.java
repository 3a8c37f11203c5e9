package dev.ostrel.client;

/** The in-game benchmark driver; armed only by the launcher's benchmark properties. */
public final class OstrelBench {
    private OstrelBench() {}

    private static volatile boolean armed;

    public static void init(LauncherContract contract) {
        armed = contract.bench().armed();
    }

    public static boolean armed() {
        return armed;
    }
}

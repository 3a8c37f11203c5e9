package dev.ostrel.client.presence;

/** The presence client; dormant when the launcher turned presence off. */
public final class OstrelPresence {
    private OstrelPresence() {}

    private static volatile String base = "";

    public static void init(dev.ostrel.client.LauncherContract contract) {
        base = contract.presenceOn() ? contract.presenceBase() : "";
    }

    /** The service base URL, empty when presence is off. */
    public static String base() {
        return base;
    }
}

package dev.ostrel.client.discord;

/** The in-game Discord activity; dormant without an application id. */
public final class OstrelDiscord {
    private OstrelDiscord() {}

    private static volatile String app = "";

    public static void init(String applicationId) {
        app = applicationId == null ? "" : applicationId;
    }

    public static boolean dormant() {
        return app.isEmpty();
    }
}

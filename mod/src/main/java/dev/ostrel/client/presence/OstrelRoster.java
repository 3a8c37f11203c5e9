package dev.ostrel.client.presence;

/** The roster of product users on the server and its network payloads. */
public final class OstrelRoster {
    private OstrelRoster() {}

    public static final String HELLO = "brunde:hello";
    public static final String USERS = "brunde:users";
    private static volatile boolean ready;

    public static void init(dev.ostrel.client.platform.Networking net) {
        net.registerChannel(HELLO);
        net.registerChannel(USERS);
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }
}

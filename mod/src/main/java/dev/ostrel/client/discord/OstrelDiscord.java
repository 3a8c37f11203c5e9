package dev.ostrel.client.discord;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.Platform;
import java.nio.file.Path;
import java.util.Optional;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/** The in-game Discord activity; dormant without an application id. */
public final class OstrelDiscord {
    private OstrelDiscord() {}

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile String app = "";
    private static volatile DiscordPresence presence;
    private static int ticks;

    public static void init(String applicationId) {
        app = applicationId == null ? "" : applicationId.trim();
        if (app.isEmpty()) {
            LOG.info("Discord presence dormant (no application id configured)");
            return;
        }
        GamePlatform p = Platform.get();
        ExecutorService worker = Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, "ostrel-discord");
            t.setDaemon(true);
            return t;
        });
        presence = new DiscordPresence(app, p.loader().modVersion("minecraft").orElse("?"),
                ProcessHandle.current().pid(),
                DiscordPresence.systemConnector(p.host().osName(), name -> p.host().environment(name)), worker,
                System::currentTimeMillis, Thread::sleep);
        p.events().onEndTick(OstrelDiscord::tick);
    }

    public static boolean dormant() {
        return app.isEmpty();
    }

    static void tick() {
        if (++ticks % 20 != 0) {
            return;
        }
        Optional<Module> m = FeaturesManager.get().byId("discord");
        DiscordPresence d = presence;
        if (!switched(m.isPresent() && m.get().enabled(), OstrelDiscord::shutdown) || d == null) {
            return;
        }
        d.update(situation(Platform.get().state()), m.get().boolOption("world"), m.get().boolOption("server"));
    }

    private static boolean wasOn = true;

    /**
     * The module's switch at a check: the first check after it went off (by the player, a server policy or
     * a lock) clears the activity and closes the socket. Returns whether the activity may be updated.
     */
    static boolean switched(boolean on, Runnable clear) {
        if (wasOn && !on) {
            clear.run();
        }
        wasOn = on;
        return on;
    }

    static DiscordPresence.Situation situation(ClientState s) {
        if (!s.hasPlayer()) {
            return DiscordPresence.Situation.MENU;
        }
        ClientState.Server server = s.server();
        if (server != null && server.realm()) {
            return new DiscordPresence.Situation(true, false, null, null, server.name());
        }
        if (server != null && !s.singleplayer()) {
            return new DiscordPresence.Situation(true, false, null, server.address(), null);
        }
        Path dir = s.worldDir();
        String world = s.singleplayer() && dir != null && dir.getFileName() != null
                ? dir.getFileName().toString() : null;
        return new DiscordPresence.Situation(true, s.singleplayer(), world, null, null);
    }

    /** Clears the activity when the module is switched off. */
    public static void shutdown() {
        DiscordPresence d = presence;
        if (d != null) {
            d.shutdown();
        }
    }
}

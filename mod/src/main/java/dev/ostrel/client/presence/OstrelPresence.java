package dev.ostrel.client.presence;

import com.google.gson.JsonObject;
import dev.ostrel.client.api.cosmetics.AnimMaps;
import dev.ostrel.client.base.ClientTasks;
import dev.ostrel.client.base.DevEnvironment;
import dev.ostrel.client.base.LauncherContract;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import dev.ostrel.client.cosmetics.CustomCapes;
import dev.ostrel.client.cosmetics.Loadout;
import dev.ostrel.client.cosmetics.packs.PackData;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.net.CappedHttp;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.store.ContentManifest;
import java.util.Collection;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicBoolean;

/** The presence client of the running game; dormant when the launcher turned presence off. */
public final class OstrelPresence {
    private OstrelPresence() {}

    public static final long MANIFEST_EVERY_MS = 3_600_000;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile String base = "";
    private static volatile PresenceClient client;
    private static volatile ExecutorService worker;
    private static volatile PresenceClient.SessionJoin sessionJoin;
    private static volatile String accessToken;
    private static final AtomicBoolean IN_FLIGHT = new AtomicBoolean();
    private static volatile long manifestNextAt;
    private static int lastPlayers = -1;
    private static final E4mcHost HOST = new E4mcHost();
    private static int hostingTicks;
    private static String lastHosting;
    private static final RemoteHosting HOSTING = new RemoteHosting((name, address) ->
            ClientTasks.executor().execute(() -> announceHost(name, address)));

    /** Product users around the player who host a world. */
    public static RemoteHosting hosting() {
        return HOSTING;
    }

    /** The chat line for a new or moved host, with its "[Join]" link. */
    static void announceHost(String name, String address) {
        Platform.get().chat().systemLine(OstrelUsers.BADGE + name + " is hosting a world  ", "[Join]",
                "/ostrel join " + name, address);
    }

    /**
     * The vendor session join and the game's access token the sign-in proves the account with; until they are
     * there, the client never signs in. {@link #init} hands over the vendor's own join with the token the game
     * was started with, unless one was handed over before.
     */
    public static void setSessionJoin(PresenceClient.SessionJoin join, String token) {
        sessionJoin = join;
        accessToken = token;
    }

    public static void init(LauncherContract contract) {
        if (!contract.presenceOn()) {
            base = "";
            return;
        }
        boolean dev = DevEnvironment.active();
        boolean insecure = PresenceEndpoint.insecure(System.getProperty("ostrel.presence.insecure"), dev);
        String builtin = LauncherContract.BuildSettings.load().presenceBase();
        String chosen = PresenceEndpoint.choose(contract.presenceBase(), builtin, dev, insecure);
        if (chosen == null) {
            base = "";
            return;
        }
        base = chosen;
        if (sessionJoin == null && !insecure) {
            Platform.get().loader().launchArgument("accessToken").ifPresentOrElse(
                    token -> setSessionJoin(new VendorSessionJoin(), token),
                    () -> LOG.info("Ostrel presence: the game was started without an access token; not signing in"));
        }
        HOST.init(Platform.get().loader(), Platform.get().logs(), OstrelPresence.class.getClassLoader());
        PlayTogether.register(Platform.get().commands(), HOSTING, Platform.get().connections(),
                ClientTasks.executor(), Platform.get().logs());
        CustomCapes.init(chosen);
        worker = Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, "brunde-presence");
            t.setDaemon(true);
            return t;
        });
        worker.execute(() -> ContentManifest.get().ifPresent(m -> m.refresh(chosen)));
        manifestNextAt = Platform.get().clock().currentTimeMillis() + MANIFEST_EVERY_MS;
        Platform.get().events().onEndTick(() -> tick(insecure));
    }

    /** The service base URL, empty when presence is off. */
    public static String base() {
        return base;
    }

    public static boolean devMarker() {
        return DevEnvironment.active();
    }

    public static void publishEmote(String id) {
        PresenceEmotes.publish(client, worker, id);
    }

    public static void fetchPackData(String id, String path) {
        PresenceClient c = client;
        ExecutorService w = worker;
        if (c == null || w == null) {
            PackData.get().ifPresent(p -> p.denied(id, 0));
            return;
        }
        w.execute(() -> {
            CappedHttp.Response r = c.fetchPackData(id, path);
            PackData.get().ifPresent(p -> {
                if (r.status() == 200) {
                    p.accept(id, r.body());
                } else {
                    p.denied(id, r.status());
                }
            });
        });
    }

    /** Downloads an emote document with the presence session; the engine's emote data gets the answer. */
    public static void fetchEmoteData(String id, String path) {
        EmoteEngine engine = EmoteEngine.current();
        if (engine != null) {
            PresenceEmotes.fetch(client, worker, engine.data(), id, path);
        }
    }

    private static PresenceClient.Sink sink() {
        return new PresenceClient.Sink() {
            @Override
            public Map<String, Long> seenVersions() {
                return CosmeticsManager.remote().seenVersions();
            }

            @Override
            public void loadout(UUID player, long version, Loadout loadout) {
                CosmeticsManager.remote().update(player, version, loadout);
            }

            @Override
            public void loadoutsArrived() {
                PackData.get().ifPresent(PackData::ensureAll);
            }

            @Override
            public int forgetAbsent(Collection<UUID> asked, Set<UUID> users) {
                return CosmeticsManager.remote().forgetAbsent(asked, users);
            }

            @Override
            public void users(List<UUID> users) {
                OstrelUsers.markOstrelUsers(users);
            }

            @Override
            public void capes(Map<UUID, Long> capes, List<UUID> users) {
                CustomCapes.sync(capes, Set.copyOf(users));
            }

            @Override
            public void emotes(JsonObject emotes, UUID own) {
                PresenceEmotes.answer(EmoteEngine.current(), emotes, own);
            }

            @Override
            public void hosting(JsonObject hosting, Set<UUID> asked) {
                PresenceClient c = client;
                HOSTING.syncFrom(hosting, asked, c == null ? null : c.ownId());
            }

            @Override
            public void pushedHosting(JsonObject event) {
                PresenceClient c = client;
                HOSTING.pushFrom(event, c == null ? null : c.ownId());
            }

            @Override
            public void pushedEmote(JsonObject event) {
                PresenceClient c = client;
                PresenceEmotes.pushed(EmoteEngine.current(), event, c == null ? null : c.ownId());
            }

            @Override
            public boolean hostingAvailable() {
                return HOST.available();
            }

            @Override
            public String hostingAddress() {
                return HOST.hostingAddress().orElse(null);
            }

            @Override
            public Loadout ownLoadout() {
                return CosmeticsManager.ownLoadout();
            }
        };
    }

    private static void tick(boolean insecure) {
        LevelView world = Platform.get().world();
        if (!world.hasLevel() || world.localPlayer().isEmpty()) {
            return;
        }
        LevelView.PlayerView me = world.localPlayer().get();
        PresenceClient c = client;
        if (c == null) {
            PresenceClient.SessionJoin join = sessionJoin;
            if (join == null && !insecure) {
                return;
            }
            c = new PresenceClient(base, () -> Platform.get().clock().currentTimeMillis(),
                    new PresenceClient.Identity(me.name(), me.id(), accessToken), join, insecure, sink());
            client = c;
            Thread events = new Thread(c::eventLoop, "brunde-presence-events");
            events.setDaemon(true);
            events.start();
        }
        c.checkStall();
        if (!moduleSwitch(OstrelUsers.badgesEnabled())) {
            return;
        }
        List<UUID> ids = world.players().stream().map(LevelView.PlayerView::id).toList();
        List<LevelView.Listed> tab = world.tabList();
        if (tab.size() != lastPlayers) {
            lastPlayers = tab.size();
            c.pullForward();
        }
        if (HOST.available() && ++hostingTicks % 20 == 0) {
            String address = HOST.hostingAddress().orElse(null);
            if (!java.util.Objects.equals(address, lastHosting)) {
                lastHosting = address;
                c.pullForward();
            }
        }
        if (!c.due() || !IN_FLIGHT.compareAndSet(false, true)) {
            return;
        }
        c.scheduled();
        PresenceClient run = c;
        List<UUID> tabIds = new java.util.ArrayList<>(tab.size());
        for (LevelView.Listed l : tab) {
            tabIds.add(l.id());
            HOSTING.rememberName(l.id(), l.name());
        }
        List<UUID> ask = c.gatherIds(ids, tabIds);
        worker.execute(() -> {
            try {
                run.round(ask);
                long now = Platform.get().clock().currentTimeMillis();
                if (now >= manifestNextAt) {
                    manifestNextAt = now + MANIFEST_EVERY_MS;
                    ContentManifest.get().ifPresent(m -> m.refresh(base));
                }
            } finally {
                IN_FLIGHT.set(false);
            }
        });
    }

    private static volatile boolean wasEnabled = true;

    /**
     * The "presence" module's switch at a tick: the first tick after it went off forgets every other player;
     * no rounds run while it is off. Returns whether rounds may run.
     */
    static boolean moduleSwitch(boolean enabled) {
        boolean was = wasEnabled;
        wasEnabled = enabled;
        if (!enabled && was) {
            forgetRemotePlayers();
        }
        return enabled;
    }

    /** Forgets every other player: roster, remote loadouts, capes and per-entity maps. */
    public static void forgetRemotePlayers() {
        OstrelUsers.roster().clear();
        HOSTING.clear();
        CosmeticsManager.remote().clear();
        CustomCapes.clear();
        AnimMaps.clear();
        PresenceEmotes.forget(EmoteEngine.current());
    }
}

package dev.ostrel.client.presence;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonArray;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.cosmetics.Loadout;
import dev.ostrel.testing.FakeProductService;
import dev.ostrel.testing.TestPlatform;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.UUID;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;
import java.util.stream.IntStream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class PresenceTest {
    private static final UUID ME = UUID.fromString("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    private TestPlatform platform;
    private FakeProductService fake;
    private final AtomicLong now = new AtomicLong(1_000_000);
    private final List<String> joins = new CopyOnWriteArrayList<>();
    private final List<JsonObject> pushed = new CopyOnWriteArrayList<>();
    private volatile Loadout own = Loadout.of(Map.of(CosmeticSlot.HEAD, "crown"));

    @BeforeEach
    void setUp() throws Exception {
        platform = TestPlatform.install();
        fake = new FakeProductService();
    }

    @AfterEach
    void tearDown() {
        fake.close();
        platform.close();
    }

    private volatile boolean hostingOn;
    private volatile String hosting;

    private PresenceClient client() {
        PresenceClient.Sink sink = new PresenceClient.Sink() {
            @Override
            public Loadout ownLoadout() {
                return own;
            }

            @Override
            public void pushedEmote(JsonObject event) {
                pushed.add(event);
            }

            @Override
            public void pushedHosting(JsonObject event) {
                pushed.add(event);
            }

            @Override
            public boolean hostingAvailable() {
                return hostingOn;
            }

            @Override
            public String hostingAddress() {
                return hosting;
            }
        };
        return new PresenceClient(fake.base(), now::get, new PresenceClient.Identity("Alex", ME, "token"),
                (profile, token, serverId) -> joins.add(profile + " " + serverId), false, sink);
    }

    private static List<UUID> ids(int from, int n) {
        return IntStream.range(from, from + n).mapToObj(i -> new UUID(7, i)).toList();
    }

    @Test
    void roundsAskAboutAtMost200IdsNearbyFirstThenRecentUsers() {
        JsonArray users = new JsonArray();
        ids(1000, 30).forEach(u -> users.add(u.toString()));
        users.add(ME.toString());
        fake.checkAnswer = "{\"brunde\":" + users + "}";
        PresenceClient c = client();
        c.round(ids(1000, 30));
        assertEquals(PresenceClient.BUSY_INTERVAL_MS, c.interval(), "other product users around make rounds frequent");

        List<UUID> world = ids(0, 150);
        List<UUID> tab = new ArrayList<>(ids(100, 100));
        List<UUID> asked = c.gatherIds(world, tab);
        assertEquals(200, asked.size());
        assertEquals(world, asked.subList(0, 150));
        assertEquals(ids(150, 26), asked.subList(150, 176), "tab players after the world's, without repeats");
        assertEquals(ids(1006, 24), asked.subList(176, 200), "then the 24 most recent product users, not the own id");

        c.round(asked);
        String check = fake.requests.stream().filter(r -> r.startsWith("POST /v1/check")).reduce((a, b) -> b)
                .orElseThrow();
        JsonObject body = JsonParser.parseString(check.substring("POST /v1/check ".length())).getAsJsonObject();
        List<String> sent = new ArrayList<>();
        body.getAsJsonArray("uuids").forEach(e -> sent.add(e.getAsString()));
        assertEquals(asked.stream().map(UUID::toString).toList(), sent);
    }

    @Test
    void a401DropsTheSessionAndTheNextRoundSignsInAndPublishesAgain() {
        PresenceClient c = client();
        c.setCurrentEmote("wave");
        c.round(List.of());
        assertEquals(List.of(ME + " " + fake.challenge), joins);
        assertEquals(1, fake.count("POST /v1/publish"));
        assertEquals(1, fake.count("POST /v1/emote"));
        c.round(List.of());
        assertEquals(1, fake.count("POST /v1/publish"), "nothing changed, nothing published");

        fake.checkStatuses.add(401);
        c.round(List.of());
        assertNull(c.session());
        assertEquals(0, c.failures(), "a 401 is not a failed round");
        c.round(List.of());
        assertEquals(2, fake.count("GET /v1/challenge"));
        assertEquals(2, fake.count("POST /v1/publish"), "loadout re-published after the new sign-in");
        assertEquals(2, fake.count("POST /v1/emote"));
        assertTrue(fake.requests.stream().anyMatch(r -> r.startsWith("POST /v1/publish") && r.contains("\"s2\"")));

        own = Loadout.EMPTY;
        c.round(List.of());
        String last = fake.requests.stream().filter(r -> r.startsWith("POST /v1/publish")).reduce((a, b) -> b)
                .orElseThrow();
        assertTrue(last.contains("\"loadout\":null"), last);
    }

    private String lastPublish() {
        return fake.requests.stream().filter(r -> r.startsWith("POST /v1/publish")).reduce((a, b) -> b).orElseThrow();
    }

    @Test
    void theHostedWorldsAddressIsPublishedOnlyWhereHostingCanBeRead() {
        PresenceClient c = client();
        c.round(List.of());
        assertFalse(lastPublish().contains("hosting"), "without the hosting mod there is no hosting key at all");

        hostingOn = true;
        c.round(List.of());
        assertEquals(2, fake.count("POST /v1/publish"), "hosting became readable: published once as not hosting");
        assertTrue(lastPublish().contains("\"hosting\":null"), lastPublish());
        c.round(List.of());
        assertEquals(2, fake.count("POST /v1/publish"));

        hosting = "quiet-fox.e4mc.link";
        c.round(List.of());
        assertTrue(lastPublish().contains("\"hosting\":\"quiet-fox.e4mc.link\""), lastPublish());
        assertEquals(1, platform.count("Ostrel presence: hosting at 'quiet-fox.e4mc.link'"));
        assertEquals(1, platform.count("Ostrel presence: loadout published"), "the loadout did not change");
        hosting = null;
        c.round(List.of());
        assertTrue(lastPublish().contains("\"hosting\":null"), lastPublish());
        assertEquals(2, platform.count("Ostrel presence: hosting stopped"), "once when readable, once now");
        assertEquals(4, fake.count("POST /v1/publish"));
    }

    @Test
    void theHostingModIsReadThroughItsSessionAndLog() {
        Map<String, java.util.function.Consumer<String>> listeners = new java.util.HashMap<>();
        dev.ostrel.client.platform.LogPort logs = new dev.ostrel.client.platform.LogPort() {
            @Override
            public void log(String logger, Level level, String message, Throwable error) {}

            @Override
            public boolean listen(String logger, String name, java.util.function.Consumer<String> lines) {
                listeners.put(logger + "/" + name, lines);
                return true;
            }
        };
        Map<String, String> mods = new java.util.HashMap<>();
        dev.ostrel.client.platform.LoaderPort loader = new dev.ostrel.client.platform.LoaderPort() {
            @Override
            public Optional<String> modVersion(String modId) {
                return Optional.ofNullable(mods.get(modId));
            }

            @Override
            public java.nio.file.Path gameDir() {
                return java.nio.file.Path.of(".");
            }

            @Override
            public java.nio.file.Path configDir() {
                return java.nio.file.Path.of("config");
            }

            @Override
            public boolean isDevelopment() {
                return false;
            }
        };
        E4mcHost absent = new E4mcHost();
        absent.init(loader, logs, getClass().getClassLoader());
        assertFalse(absent.available(), "no hosting mod, no detection");

        mods.put("e4mc", "5.3.1");
        E4mcHost host = new E4mcHost();
        host.init(loader, logs, getClass().getClassLoader());
        assertTrue(host.available());
        var log = listeners.get("e4mc/ostrel-e4mc-domain");
        link.e4mc.QuiclimeSession session = new link.e4mc.QuiclimeSession();
        try {
            log.accept("Domain assigned: Quiet-Fox.E4MC.link ");
            assertEquals(Optional.empty(), host.hostingAddress(), "no session yet");
            link.e4mc.E4mcClient.session = session;
            log.accept("Domain assigned: quiet-fox.e4mc.link");
            assertEquals(Optional.empty(), host.hostingAddress(), "the session has not started");
            session.state = link.e4mc.QuiclimeSession.State.STARTED;
            log.accept("Domain assigned: quiet-fox.e4mc.link");
            assertEquals(Optional.of("quiet-fox.e4mc.link"), host.hostingAddress());
            log.accept("Domain assigned: evil.example.com");
            assertEquals(Optional.of("quiet-fox.e4mc.link"), host.hostingAddress(), "another domain keeps the last one");
            log.accept("Domain assigned: LOUD-OWL.E4MC.LINK");
            assertEquals(Optional.of("loud-owl.e4mc.link"), host.hostingAddress(), "capitals are lower-cased");
            session.state = link.e4mc.QuiclimeSession.State.STOPPED;
            assertEquals(Optional.empty(), host.hostingAddress());
            session.state = link.e4mc.QuiclimeSession.State.STARTED;
            assertEquals(Optional.empty(), host.hostingAddress(), "a stopped session forgets its address");
        } finally {
            link.e4mc.E4mcClient.session = null;
        }
    }

    @Test
    void onlyTheProductsChallengeFormIsProvedThroughTheSessionJoin() {
        String[] refused = {"3f786850e387550fdab836ed7e6dc881de23001b", "-7c9d5b0044c130109a5d7b5fb5c317c02b4e28c1",
            "", "ostrel:short", "ostrel:" + "a".repeat(129), "ostrel:" + "a".repeat(31) + "/"};
        for (String challenge : refused) {
            assertFalse(PresenceEndpoint.isProductChallenge(challenge), challenge);
        }
        fake.challenge = refused[0];
        PresenceClient c = client();
        c.round(List.of());
        assertEquals(List.of(), joins, "a server-id-shaped challenge is never joined");
        assertEquals(0, fake.count("POST /v1/session"));
        assertEquals(1, c.failures());
        assertTrue(PresenceEndpoint.isProductChallenge("ostrel:" + "Zz0_-".repeat(8)));
    }

    @Test
    void failedRoundsBackOffOnTheSchedule() {
        long[] want = {30_000, 15_000, 30_000, 60_000, 120_000, 240_000, 480_000, 960_000, 1_800_000, 1_800_000};
        for (int f = 1; f <= want.length; f++) {
            assertEquals(want[f - 1], PresenceClient.backoff(f, 30_000), "failure " + f);
        }
        PresenceClient c = client();
        fake.checkStatuses.add(500);
        fake.checkStatuses.add(500);
        c.round(List.of());
        assertEquals(now.get() + 30_000, c.nextAt());
        c.round(List.of());
        assertEquals(now.get() + 15_000, c.nextAt());
        c.round(List.of());
        assertEquals(0, c.failures());
    }

    @Test
    void endpointsOutsideTheProductNeedTheDevelopmentEnvironment() {
        String builtin = "https://api.ostrel.app";
        assertEquals(builtin, PresenceEndpoint.choose("http://127.0.0.1:9", builtin, false, false));
        assertEquals(1, platform.count("Ostrel presence: ignoring endpoint http://127.0.0.1:9"));
        assertEquals("https://eu.api.ostrel.app", PresenceEndpoint.choose("https://eu.api.ostrel.app/", builtin, false,
                false));
        assertEquals(builtin, PresenceEndpoint.choose("https://ostrel.app.evil.test", builtin, false, false));
        assertEquals("http://127.0.0.1:9", PresenceEndpoint.choose("http://127.0.0.1:9", builtin, true, true));
        assertNull(PresenceEndpoint.choose(" OFF ", builtin, false, false));
        assertFalse(PresenceEndpoint.insecure("true", false));
        assertTrue(PresenceEndpoint.insecure("true", true));
    }

    @Test
    void eventDataLinesJoinAndAnEmptyLineEndsTheEvent() {
        PresenceClient.EventParser p = new PresenceClient.EventParser();
        assertNull(p.line("event: emote "));
        assertNull(p.line("data: {\"uuid\":\"a\","));
        assertNull(p.line(": comment"));
        assertNull(p.line("data:  \"id\":\"wave\"}"));
        PresenceClient.EventParser.Event e = p.line("");
        assertEquals("emote", e.name());
        assertEquals("{\"uuid\":\"a\",\"id\":\"wave\"}", e.data());
        assertNull(p.line(""));
    }

    @Test
    void anOversizedEventIsDroppedWholeAndTheNextOneRead() {
        PresenceClient.EventParser p = new PresenceClient.EventParser();
        String mib = "data: " + "x".repeat((1 << 20) - 16);
        assertNull(p.line("event: emote"));
        for (int i = 0; i < 64; i++) {
            assertNull(p.line(mib));
        }
        assertNull(p.line(""), "64 lines of 1 MiB are no event");
        assertNull(p.line("event: emote"));
        assertNull(p.line("data: {\"uuid\":\"a\"}"));
        PresenceClient.EventParser.Event e = p.line("");
        assertEquals("emote", e.name());
        assertEquals("{\"uuid\":\"a\"}", e.data());
        PresenceClient.EventParser q = new PresenceClient.EventParser();
        assertNull(q.line("data: " + "y".repeat(PresenceClient.EventParser.MAX_EVENT)));
        assertEquals(PresenceClient.EventParser.MAX_EVENT, q.line("").data().length(), "exactly the cap is kept");
    }

    /** Signs the client in with one round, then runs its event loop on a daemon thread of the test. */
    private static Thread signedInWithEvents(PresenceClient c) {
        c.round(List.of());
        Thread t = new Thread(c::eventLoop, "test-presence-events");
        t.setDaemon(true);
        t.start();
        return t;
    }

    @Test
    void hostileEventsLeaveTheStreamReading() throws Exception {
        UUID other = new UUID(1, 2);
        String big = ("data: " + "x".repeat(500_000) + "\n").repeat(5);
        String deep = "[".repeat(50_000) + "]".repeat(50_000);
        fake.eventText = "event: emote\n" + big + "\n"
                + "event: emote\ndata: {\"uuid\":\"" + other + "\",\"id\":" + deep + "}\n\n"
                + "event: emote\ndata: {\"uuid\":\"" + other + "\",\"id\":\"wave\",\"ageMs\":5}\n\n";
        PresenceClient c = client();
        Thread t = signedInWithEvents(c);
        try {
            waitFor(() -> !pushed.isEmpty());
            assertEquals("wave", pushed.get(0).get("id").getAsString());
            assertEquals(1, pushed.size());
            assertEquals(1, fake.eventConnections.get(), "the same connection read on past both");
        } finally {
            t.interrupt();
        }
    }

    @Test
    void theEventStreamDeliversAndReopensAfter90SecondsOfSilence() throws Exception {
        UUID other = new UUID(1, 2);
        fake.eventText = "event: emote\ndata: {\"uuid\":\"" + other + "\",\ndata: \"id\":\"wave\",\"ageMs\":5}\n\n"
                + "event: hosting\ndata: {\"uuid\":\"" + other + "\",\"address\":null}\n\nevent: emote\ndata: {broken\n\n";
        PresenceClient c = client();
        Thread t = signedInWithEvents(c);
        try {
            waitFor(() -> pushed.size() >= 2);
            assertEquals("wave", pushed.get(0).get("id").getAsString());
            assertTrue(pushed.get(1).has("address"));
            assertEquals(1, fake.eventConnections.get());
            now.addAndGet(PresenceClient.STALL_MS);
            c.checkStall();
            assertEquals(1, fake.eventConnections.get(), "90 s exactly is not yet a stall");
            now.addAndGet(1);
            c.checkStall();
            waitFor(() -> fake.eventConnections.get() == 2);
            waitFor(() -> pushed.size() >= 4);
        } finally {
            t.interrupt();
        }
    }

    private static void waitFor(java.util.function.BooleanSupplier condition) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(300);
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) {
                throw new AssertionError("condition not reached");
            }
            Thread.sleep(20);
        }
    }
}

package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.avatar.AvatarQuery;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.RemoteEmotes;
import dev.ostrel.client.presence.PresenceClient;
import dev.ostrel.client.presence.PresenceEmotes;
import dev.ostrel.client.store.ContentManifest;
import dev.ostrel.testing.FakeProductService;
import dev.ostrel.testing.TestPlatform;
import java.util.List;
import java.util.Map;
import java.util.UUID;
import java.util.concurrent.Executor;
import java.util.concurrent.TimeUnit;
import java.util.function.BooleanSupplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/** Emotes carried by the presence client: two players signed in to the loopback fake of the service. */
class EmotePresenceTest {
    static final UUID ALEX = UUID.fromString("0a0a0a0a-0000-4000-8000-00000000000a");
    static final UUID BEA = UUID.fromString("0b0b0b0b-0000-4000-8000-00000000000b");
    static final Executor DIRECT = Runnable::run;

    TestPlatform platform;
    FakeProductService fake;

    /** One player's game: its level, its engine and its presence client wired the way the mod wires them. */
    final class Side {
        final FakeHost host = new FakeHost();
        final EmoteEngine engine;
        final PresenceClient client;

        Side(String name, UUID id, UUID other) {
            host.local = new FakeHost.Player(id, id.equals(ALEX) ? 1 : 2);
            host.add(other, id.equals(ALEX) ? 2 : 1).tickCount = 100;
            PresenceClient[] self = new PresenceClient[1];
            EmoteEngine[] eng = new EmoteEngine[1];
            EmoteLink link = new EmoteLink() {
                @Override
                public void publishEmote(String emoteId) {
                    PresenceEmotes.publish(self[0], DIRECT, emoteId);
                }

                @Override
                public void fetchEmoteData(String emoteId, String path) {
                    PresenceEmotes.fetch(self[0], DIRECT, eng[0].data(), emoteId, path);
                }
            };
            engine = new EmoteEngine(host, link, System::currentTimeMillis, false);
            eng[0] = engine;
            PresenceClient.Sink sink = new PresenceClient.Sink() {
                @Override
                public void emotes(JsonObject emotes, UUID own) {
                    PresenceEmotes.answer(engine, emotes, own);
                }

                @Override
                public void pushedEmote(JsonObject event) {
                    PresenceEmotes.pushed(engine, event, self[0].ownId());
                }
            };
            client = new PresenceClient(fake.base(), System::currentTimeMillis,
                    new PresenceClient.Identity(name, id, "token"), (p, t, s) -> {}, false, sink);
            self[0] = client;
        }

        void ticks(int n) {
            for (int i = 0; i < n; i++) {
                host.advance();
                engine.tick();
            }
        }
    }

    @BeforeEach
    void setUp() throws Exception {
        platform = TestPlatform.install();
        fake = new FakeProductService();
        fake.relayEmotes = true;
    }

    @AfterEach
    void tearDown() {
        fake.close();
        platform.close();
    }

    @Test
    void oneEmoteReachesTheOtherPlayersRemoteRunsAndItsAvatarQueries() {
        Side alex = new Side("Alex", ALEX, BEA);
        Side bea = new Side("Bea", BEA, ALEX);
        alex.client.round(List.of(BEA));
        bea.client.round(List.of(ALEX));

        alex.engine.play(alex.engine.catalog().byId("wave"));
        assertEquals(1, alex.host.emotesCounted);
        assertEquals(1, fake.count("POST /v1/emote {\"session\":\"s1\",\"emote\":{\"id\":\"wave\"}}"));

        bea.client.round(List.of(ALEX));
        RemoteEmotes.Run run = bea.engine.remote().forPlayer(ALEX);
        assertNotNull(run, "Alex's wave reaches Bea");
        assertEquals("wave", run.emote.id());
        assertNull(alex.engine.remote().forPlayer(ALEX), "the own report is never a remote run");

        bea.ticks(2);
        FakeHost.Player alexSeen = bea.host.others.get(ALEX);
        assertTrue(bea.engine.drivesPlayer(alexSeen));
        double[] values = new double[AvatarQuery.values().length];
        PresenceEmotes.sampleEmote(bea.engine, alexSeen, values);
        assertEquals(1, values[AvatarQuery.IS_EMOTING.ordinal()]);
        assertTrue(values[AvatarQuery.EMOTE_TIME.ordinal()] >= 0);
        PresenceEmotes.sampleEmote(bea.engine, bea.host.local, values);
        assertEquals(0, values[AvatarQuery.IS_EMOTING.ordinal()], "Bea plays nothing herself");

        alex.engine.stop();
        assertEquals(2, fake.count("POST /v1/emote {\"session\":\"s1\",\"emote\":null}"), "the stop goes out at once");
        bea.client.round(List.of(ALEX));
        assertTrue(bea.engine.remote().forPlayer(ALEX) == null || bea.engine.remote().forPlayer(ALEX).stopRequested(),
                "the stop reaches Bea");

        PresenceEmotes.forget(bea.engine);
        assertNull(bea.engine.remote().forPlayer(ALEX));
    }

    @Test
    void aPushedEmoteStartsTheRemoteRunWithoutWaitingForARound() throws Exception {
        Side alex = new Side("Alex", ALEX, BEA);
        Side bea = new Side("Bea", BEA, ALEX);
        alex.client.round(List.of(BEA));
        bea.client.round(List.of(ALEX));
        Thread events = new Thread(bea.client::eventLoop, "test-emote-events");
        events.setDaemon(true);
        events.start();
        try {
            waitFor(() -> fake.openStreams() == 1);
            alex.engine.play(alex.engine.catalog().byId("floss"));
            waitFor(() -> bea.engine.remote().forPlayer(ALEX) != null);
            assertEquals("floss", bea.engine.remote().forPlayer(ALEX).emote.id());
        } finally {
            events.interrupt();
        }
    }

    @ParameterizedTest
    @ValueSource(strings = {
        "{\"id\":\"wave\",\"ageMs\":10}",
        "{\"uuid\":\"not-a-player\",\"id\":\"wave\",\"ageMs\":10}",
        "{\"uuid\":\"0a0a0a0a-0000-4000-8000-00000000000a\",\"ageMs\":10}",
        "{\"uuid\":\"0a0a0a0a-0000-4000-8000-00000000000a\",\"id\":\"wave\",\"ageMs\":\"soon\"}",
        "{\"uuid\":\"0b0b0b0b-0000-4000-8000-00000000000b\",\"id\":\"wave\",\"ageMs\":10}",
        "{\"uuid\":\"0a0a0a0a-0000-4000-8000-00000000000a\",\"id\":\"no_such_emote\",\"ageMs\":10}",
    })
    void pushedEventsWithoutAPlayerAReportOrAKnownEmoteOrFromOneselfStartNothing(String event) {
        EmoteEngine engine = new EmoteEngine(new FakeHost(), EmoteLink.NONE, System::currentTimeMillis, false);
        PresenceEmotes.pushed(engine, JsonParser.parseString(event).getAsJsonObject(), BEA);
        assertTrue(engine.remote().active().isEmpty());
        PresenceEmotes.pushed(engine, JsonParser.parseString(
                "{\"uuid\":\"0a0a0a0a00004000800000000000000a\",\"id\":\"wave\",\"ageMs\":10}").getAsJsonObject(), BEA);
        assertNotNull(engine.remote().forPlayer(ALEX), "an undashed id is still the player");
    }

    @Test
    void emoteDownloadsGoThroughTheSessionAndAnswerTheEmoteData() {
        Side alex = new Side("Alex", ALEX, BEA);
        EmoteData data = alex.engine.data();
        PresenceEmotes.fetch(alex.client, DIRECT, data, "floss", "/v1/emote-data/floss");
        assertEquals(0, data.lastStatus(), "no session yet: denied with 0, nothing sent");
        assertEquals(0, fake.count("GET /v1/emote-data"));

        alex.client.round(List.of());
        PresenceEmotes.fetch(alex.client, DIRECT, data, "floss", "/elsewhere/floss");
        assertEquals(404, data.lastStatus());
        assertEquals(1, fake.count("GET /v1/emote-data/floss"), "a path off /v1/ falls back to the emote's own");

        fake.files.put("/v1/emote-data/floss", new byte[EmoteDataFetch.MAX_BYTES + 1]);
        PresenceEmotes.fetch(alex.client, DIRECT, data, "floss", null);
        assertEquals(-1, data.lastStatus(), "an oversized document is refused while read");
        assertFalse(data.isLoaded("floss"));
    }

    @Test
    void anAcceptedManifestFeedsTheCatalogueFieldForField() {
        EmoteEngine engine = new EmoteEngine(new FakeHost(), EmoteLink.NONE, System::currentTimeMillis, false);
        ContentManifest.EmoteMeta moon = new ContentManifest.EmoteMeta("moon_step", "Moon step", true, false, 48, true,
                1.5, "/v1/emote-data/moon_step", false, "Season 2", true, "/v1/emote-data/moon_step?v=2", "ab", "cd");
        PresenceEmotes.manifest(engine, new ContentManifest.Manifest(7, "now", Map.of(), List.of(moon), List.of()));
        Emote e = engine.catalog().byId("moon_step");
        assertNotNull(e);
        assertEquals(Emote.Category.GESTURE, e.category());
        assertFalse(e.loops());
        assertTrue(e.autoWalk());
        assertEquals(48f, e.durationTicks());
        EmoteMeta m = engine.catalog().meta("moon_step");
        assertEquals(new EmoteMeta("moon_step", "Moon step", Emote.Category.GESTURE, false, 48, true, 1.5f,
                "/v1/emote-data/moon_step", false, "Season 2", true, "/v1/emote-data/moon_step?v=2", "ab", "cd"), m);
        assertFalse(engine.catalog().available("moon_step"));
        assertNotNull(engine.catalog().byId("wave"), "built-in emotes stay");
    }

    @Test
    void theInstalledEngineRunsOnTheGamesPortsAndTicksAtTheEndOfEachClientTick() {
        List<Runnable> endTicks = new java.util.ArrayList<>();
        platform.with("events", java.lang.reflect.Proxy.newProxyInstance(getClass().getClassLoader(),
                new Class<?>[] {dev.ostrel.client.platform.ClientEvents.class}, (proxy, method, args) -> {
                    if (method.getName().equals("onEndTick")) {
                        endTicks.add((Runnable) args[0]);
                    }
                    return null;
                }));
        long[] ticks = {0};
        String[] perspective = {"first"};
        Map<String, Boolean> keys = new java.util.HashMap<>(Map.of("forward", true, "jump", true));
        platform.with("state", new dev.ostrel.client.platform.ClientState() {
            @Override public boolean hasPlayer() { return true; }
            @Override public long playerTicks() { return ticks[0]; }
            @Override public String perspective() { return perspective[0]; }
            @Override public void setPerspective(String p) { perspective[0] = p; }
            @Override public boolean movementDown(String binding) { return keys.getOrDefault(binding, false); }
            @Override public void setMovementKey(String binding, boolean down) { keys.put(binding, down); }
        });
        dev.ostrel.client.platform.LevelView.PlayerView me = new dev.ostrel.client.platform.LevelView.PlayerView() {
            @Override public UUID id() { return ALEX; }
            @Override public String name() { return "Alex"; }
            @Override public double x() { return 0; }
            @Override public double y() { return 64; }
            @Override public double z() { return 0; }
            @Override public float bodyYaw() { return 0; }
        };
        platform.with("world", new dev.ostrel.client.platform.LevelView() {
            @Override public boolean hasLevel() { return true; }
            @Override public java.util.Optional<PlayerView> localPlayer() { return java.util.Optional.of(me); }
            @Override public List<PlayerView> players() { return List.of(me); }
            @Override public java.util.Optional<String> serverAddress() { return java.util.Optional.empty(); }
            @Override public long levelTicks() { return ticks[0]; }
        });
        EmoteEngine previous = EmoteEngine.current();
        try {
            EmoteEngine engine = PresenceEmotes.install(dev.ostrel.client.platform.Platform.get());
            assertTrue(EmoteEngine.current() == engine);
            assertEquals(1, endTicks.size());
            Emote wave = engine.catalog().byId("wave");
            engine.play(wave);
            assertEquals("third_back", perspective[0], "the camera turns to third person while playing");
            assertFalse(keys.values().contains(true), "the player's movement keys are let go: " + keys);
            double[] values = new double[AvatarQuery.values().length];
            PresenceEmotes.queries(dev.ostrel.client.platform.Platform.get(), me).sample(values);
            assertEquals(1, values[AvatarQuery.IS_EMOTING.ordinal()]);
            int n = 0;
            while (engine.active() != null && n++ < 2_000) {
                ticks[0]++;
                endTicks.forEach(Runnable::run);
            }
            assertNull(engine.active(), "the wave ended through the end-of-tick hook");
            assertEquals("first", perspective[0], "and the camera came back");
            PresenceEmotes.queries(dev.ostrel.client.platform.Platform.get(), me).sample(values);
            assertEquals(0, values[AvatarQuery.IS_EMOTING.ordinal()]);
        } finally {
            EmoteEngine.install(previous);
            dev.ostrel.client.avatar.AvatarContexts.setQuerySources(
                    p -> dev.ostrel.client.avatar.AvatarContext.QuerySource.NONE);
        }
    }

    private static void waitFor(BooleanSupplier condition) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(300);
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) {
                throw new AssertionError("condition not reached");
            }
            Thread.sleep(20);
        }
    }
}

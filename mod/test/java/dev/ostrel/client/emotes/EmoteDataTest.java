package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.sun.net.httpserver.HttpServer;
import dev.ostrel.client.emotes.anim.EmotePose;
import dev.ostrel.testing.TestPlatform;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.http.HttpClient;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class EmoteDataTest {
    static final String V1 = "{\"emote\":{\"endTick\":20,\"moves\":[{\"tick\":10,\"head\":{\"pitch\":1}}]}}";
    static final String V2 = "{\"format_version\":1,\"length\":20,\"loop\":true}";

    TestPlatform platform;
    final AtomicLong now = new AtomicLong(1_000_000);
    FakeLink link;
    EmoteCatalog catalog;
    EmoteData data;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        link = new FakeLink();
        EmoteData[] holder = new EmoteData[1];
        catalog = new EmoteCatalog(id -> (p, t) -> holder[0].choreography(id).pose(p, t));
        data = new EmoteData(catalog, link, now::get, false);
        holder[0] = data;
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    static EmoteMeta meta(String id, boolean v2, String hash, String hashV2) {
        return new EmoteMeta(id, null, Emote.Category.DANCE, true, 20, false, 1, null, true, null, v2, null, hash,
                hashV2);
    }

    @Test
    void missingClipDocumentFallsBackToTheFirstGenerationAtOnce() {
        catalog.applyManifest(List.of(meta("floss", true, EmoteData.sha256(V1), "ab")));
        data.ensure("floss");
        assertEquals(List.of("floss /v1/emote-data/floss?format=2"), link.fetches);
        data.denied("floss", 404);
        assertEquals("floss /v1/emote-data/floss", link.fetches.get(1), "the v1 fetch starts in the same moment");
        data.accept("floss", V1);
        assertTrue(data.isLoaded("floss"));
        assertNull(data.clip("floss"));
        assertEquals(1, platform.count("floss has no v2 document — using v1"));
        data.ensure("floss");
        assertEquals(2, link.fetches.size(), "loaded data is not fetched again");
    }

    @Test
    void hashMismatchBlocksTheIdForAMinute() {
        catalog.applyManifest(List.of(meta("floss", false, EmoteData.sha256("other"), "")));
        data.ensure("floss");
        data.accept("floss", V1);
        assertFalse(data.isLoaded("floss"));
        assertEquals(1, platform.count("floss v1 document refused — body hashes to " + EmoteData.sha256(V1)));
        now.addAndGet(59_999);
        data.ensure("floss");
        assertEquals(1, link.fetches.size());
        now.addAndGet(1);
        data.ensure("floss");
        assertEquals(2, link.fetches.size());
    }

    @Test
    void bodiesAreCheckedAgainstTheRequestedFormatsHashAndABlankHashIsRefused() {
        // Before any manifest the built-in list carries no hash: the body is not trusted.
        data.ensure("griddy");
        assertEquals(List.of("griddy /v1/emote-data/griddy"), link.fetches);
        data.accept("griddy", V1);
        assertFalse(data.isLoaded("griddy"));
        assertEquals(1, platform.count("griddy v1 document refused — the signed manifest carries no contentHash"));

        // A format-1 fetch answered with a clip body is checked against the v1 hash, not the (blank) v2 one.
        catalog.applyManifest(List.of(meta("dab", false, EmoteData.sha256("x"), "")));
        data.ensure("dab");
        data.accept("dab", V2);
        assertFalse(data.isLoaded("dab"));
        assertEquals(1, platform.count("dab v1 document refused — body hashes to"));

        catalog.applyManifest(List.of(meta("fresh", false, EmoteData.sha256(V2).toUpperCase() + " ", "")));
        data.ensure("fresh");
        data.accept("fresh", V2);
        assertNotNull(data.clip("fresh"), "the hash is compared trimmed and in any case");
    }

    @Test
    void failedFetchesWaitBeforeTryingAgain() {
        catalog.applyManifest(List.of(meta("floss", false, "a", ""), meta("fresh", false, "a", "")));
        data.ensure("floss");
        data.ensure("floss");
        assertEquals(1, link.fetches.size(), "one fetch in flight");
        data.denied("floss", 0);
        data.ensure("fresh");
        data.denied("fresh", 500);
        now.addAndGet(3_000);
        data.ensure("floss");
        data.ensure("fresh");
        assertEquals(List.of("floss /v1/emote-data/floss", "fresh /v1/emote-data/fresh", "floss /v1/emote-data/floss"),
                link.fetches, "no answer waits 3 s, an HTTP status 10 s");
        assertEquals(1, platform.count("fresh fetch -> 500"));
    }

    @Test
    void unusableClipFallsBackAndAClipWithoutTheKeyIsReadAsFirstGeneration() {
        String bad = "{\"format_version\":1,\"fps\":30,\"length\":4}";
        catalog.applyManifest(List.of(meta("floss", true, EmoteData.sha256(V1), EmoteData.sha256(bad))));
        data.ensure("floss");
        data.accept("floss", bad);
        assertEquals("floss /v1/emote-data/floss", link.fetches.get(1));
        assertEquals(1, platform.count("floss v2 document unusable"));

        // The first-generation path serving an unusable clip is not asked again at once (it would loop).
        catalog.applyManifest(List.of(meta("dab", false, EmoteData.sha256(bad), "")));
        data.ensure("dab");
        data.accept("dab", bad);
        assertEquals(3, link.fetches.size());
        now.addAndGet(60_000);
        data.ensure("dab");
        assertEquals(4, link.fetches.size());

        String late = "{\"length\":20," + " ".repeat(200) + "\"format_version\":1}";
        catalog.applyManifest(List.of(meta("fresh", false, EmoteData.sha256(late), "")));
        data.ensure("fresh");
        data.accept("fresh", late);
        assertNull(data.clip("fresh"));
        assertEquals(1, platform.count("fresh unusable: emotecraft document"));
    }

    @Test
    void catalogueKeepsTheFirstOfRepeatedIdsAndAppendsBuiltins() {
        Emote before = null;
        catalog.applyManifest(List.of(meta("floss", false, "", ""), meta("floss", true, "", ""),
                meta("new_one", false, "", "")));
        assertFalse(catalog.meta("floss").v2());
        before = catalog.byId("new_one");
        catalog.applyManifest(List.of(meta("floss", false, "", ""), meta("new_one", false, "", "")));
        assertSame(before, catalog.byId("new_one"), "an unchanged description keeps its emote");
        assertEquals(List.of("floss", "new_one", "six_seven", "wave", "facepalm", "t_pose", "sit"), catalog.ids());
        assertTrue(catalog.available("wave"));
        assertFalse(catalog.available("griddy"), "no longer described");
    }

    @Test
    void builtinWaveReturnsToNeutral() {
        EmotePose pose = new EmotePose();
        catalog.byId("wave").pose(pose, 20);
        assertTrue(Math.abs(pose.rArmZ) > 1, "mid-wave the arm is up");
        pose.reset(false);
        catalog.byId("wave").pose(pose, 52);
        EmotePose neutral = new EmotePose();
        neutral.lArmZ = -0.04f;
        for (int part = 0; part < 6; part++) {
            for (int f = 0; f < 6; f++) {
                assertEquals(neutral.get(part, f), pose.get(part, f), 1e-6, "part " + part + " field " + f);
            }
        }
        assertEquals(0, pose.dropY, 1e-6);
        assertFalse(pose.hasBends());

        pose.reset(true);
        catalog.byId("t_pose").pose(pose, 3);
        assertEquals(Math.PI / 2, pose.rArmZ, 1e-6);
        assertEquals(2.5f, pose.rArmPY, "slim arm pivot");
    }

    @Test
    void downloadsOverHttpCarryTheSessionAndAnswerTheStore() throws Exception {
        Map<String, String> sessions = new ConcurrentHashMap<>();
        HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/v1/", ex -> {
            sessions.put(ex.getRequestURI().toString(), String.valueOf(ex.getRequestHeaders().getFirst("x-brunde-session")));
            byte[] body = V1.getBytes(StandardCharsets.UTF_8);
            int status = ex.getRequestURI().getPath().endsWith("/missing") ? 404 : 200;
            ex.sendResponseHeaders(status, status == 200 ? body.length : -1);
            if (status == 200) {
                ex.getResponseBody().write(body);
            }
            ex.close();
        });
        server.start();
        try {
            List<String> answers = new ArrayList<>();
            CountDownLatch done = new CountDownLatch(3);
            catalog.applyManifest(List.of(meta("floss", false, EmoteData.sha256(V1), "")));
            EmoteData store = new EmoteData(catalog, link, now::get, false) {
                @Override
                public void accept(String id, String body) {
                    answers.add("accept " + id);
                    super.accept(id, body);
                    done.countDown();
                }

                @Override
                public void denied(String id, int status) {
                    answers.add("denied " + id + " " + status);
                    super.denied(id, status);
                    done.countDown();
                }
            };
            String base = "http://127.0.0.1:" + server.getAddress().getPort();
            HttpClient http = HttpClient.newHttpClient();
            EmoteDataFetch fetch = new EmoteDataFetch(http, () -> base, () -> "s3ss", Runnable::run);
            fetch.fetch("floss", "https://elsewhere.example/x", store);
            fetch.fetch("gone", "/v1/emote-data/missing", store);
            new EmoteDataFetch(http, () -> base, () -> "", Runnable::run).fetch("floss", null, store);
            assertTrue(done.await(300, TimeUnit.SECONDS));
            assertEquals(List.of("accept floss", "denied gone 404", "denied floss 0"), answers);
            assertEquals("s3ss", sessions.get("/v1/emote-data/floss"), "a path off /v1/ is not followed");
            assertTrue(store.isLoaded("floss"));
        } finally {
            server.stop(0);
        }
    }
}

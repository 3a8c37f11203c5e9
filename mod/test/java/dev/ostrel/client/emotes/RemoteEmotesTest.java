package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.emotes.EmoteLink.Report;
import dev.ostrel.client.emotes.anim.EmotePose;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteRenderState;
import dev.ostrel.client.emotes.engine.RemoteEmotes;
import dev.ostrel.testing.TestPlatform;
import java.util.Map;
import java.util.UUID;
import java.util.concurrent.atomic.AtomicLong;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class RemoteEmotesTest {
    static final UUID OWN = UUID.fromString("00000000-0000-0000-0000-000000000001");
    static final UUID BOB = UUID.fromString("00000000-0000-0000-0000-0000000000b0");

    TestPlatform platform;
    final AtomicLong now = new AtomicLong(10_000_000);
    FakeHost host;
    EmoteEngine engine;
    RemoteEmotes remote;
    FakeHost.Player bob;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        host = new FakeHost();
        engine = new EmoteEngine(host, new FakeLink(), now::get, false);
        remote = engine.remote();
        bob = host.add(BOB, 42);
        bob.tickCount = 5_000;
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    void ticks(int n) {
        for (int i = 0; i < n; i++) {
            now.addAndGet(50);
            host.advance();
            engine.tick();
        }
    }

    static EmoteRenderState state(int id, float age) {
        return FakeHost.state(id, age);
    }

    @Test
    void aRunStartsAtTheReportedAge() {
        remote.sync(Map.of(BOB, new Report("t_pose", 30_000, -1), OWN, new Report("sit", 0, -1)), OWN);
        ticks(1);
        RemoteEmotes.Run run = remote.forState(42);
        assertNotNull(run);
        assertNull(remote.forPlayer(OWN), "the own report is ignored");
        assertEquals(30_000 / 50 + 1, engine.emoteTicks(host.player(BOB)), "30 s in, one tick later");
        assertTrue(engine.drivesPlayer(host.player(BOB)));
        EmotePose pose = new EmotePose();
        assertEquals(1f, engine.sample(state(42, bob.tickCount), pose), 1e-6, "fully blended in");
        assertEquals(Math.PI / 2, pose.rArmZ, 1e-5);
    }

    @Test
    void aLateJoinerSeesAShortFinishedGestureOnce() {
        // A 52-tick wave that ended 2 s ago.
        Map<UUID, Report> answer = Map.of(BOB, new Report("wave", 2_600 + 2_000, 2_000));
        remote.sync(answer, OWN);
        ticks(1);
        RemoteEmotes.Run run = remote.forState(42);
        assertNotNull(run, "played from the start");
        assertEquals(1, engine.emoteTicks(host.player(BOB)));
        remote.sync(Map.of(BOB, new Report("wave", 2_600 + 2_050, 2_050)), OWN);
        assertFalse(run.stopRequested(), "the same stopped run neither stops the replay");
        ticks(60);
        assertNull(remote.forState(42), "ended after its duration and the blend-out");
        remote.sync(Map.of(BOB, new Report("wave", 2_600 + 5_100, 5_100)), OWN);
        ticks(1);
        assertNull(remote.forState(42), "nor plays it again");
    }

    @Test
    void aPlayerMissingFromTheNextAnswerBlendsOut() {
        remote.sync(Map.of(BOB, new Report("sit", 1_000, -1)), OWN);
        ticks(3);
        RemoteEmotes.Run run = remote.forState(42);
        remote.sync(Map.of(), OWN);
        assertTrue(run.stopRequested());
        ticks(1);
        assertTrue(run.stopping());
        float w = engine.sample(state(42, bob.tickCount + 2), new EmotePose());
        assertTrue(w > 0 && w < 1, "blending out: " + w);
        ticks(5);
        assertNotNull(remote.forState(42), "still blending 5 ticks after the stop");
        ticks(1);
        assertNull(remote.forState(42));
    }

    @ParameterizedTest
    @CsvSource({"1500, true", "3000, false"})
    void reportsWithinTwoSecondsAreTheSameRun(long shiftMs, boolean same) {
        remote.sync(Map.of(BOB, new Report("sit", 10_000, -1)), OWN);
        RemoteEmotes.Run first = remote.forPlayer(BOB);
        remote.applyPush(BOB, new Report("sit", 10_000 + shiftMs, -1), OWN);
        if (same) {
            assertSame(first, remote.forPlayer(BOB));
        } else {
            assertNotSame(first, remote.forPlayer(BOB));
        }
    }

    @Test
    void walkingStopsARunBeforeTheServiceSaysSo() {
        remote.sync(Map.of(BOB, new Report("sit", 500, -1)), OWN);
        ticks(2);
        bob.x += 0.3;
        ticks(1);
        assertTrue(remote.forState(42).stopping());
        assertFalse(remote.isRemotelyPlaying("sit"));
    }

    @Test
    void presenceJsonIsReadIntoReports() {
        com.google.gson.JsonObject answer = com.google.gson.JsonParser.parseString("{"
                + "\"000000000000000000000000000000b0\": {\"id\": \"sit\", \"ageMs\": 1200},"
                + "\"00000000-0000-0000-0000-0000000000c0\": {\"id\": \"wave\", \"ageMs\": 3000, \"stoppedAgeMs\": 400},"
                + "\"not-a-player\": {\"id\": \"sit\", \"ageMs\": 1},"
                + "\"000000000000000000000000000000d0\": {\"ageMs\": 1},"
                + "\"000000000000000000000000000000e0\": 5}").getAsJsonObject();
        Map<UUID, Report> reports = EmoteReports.answer(answer);
        assertEquals(Map.of(BOB, new Report("sit", 1200, -1),
                UUID.fromString("00000000-0000-0000-0000-0000000000c0"), new Report("wave", 3000, 400)), reports);
        com.google.gson.JsonObject push = com.google.gson.JsonParser.parseString(
                "{\"uuid\": \"00000000-0000-0000-0000-0000000000b0\", \"id\": \"t_pose\", \"ageMs\": 10}")
                .getAsJsonObject();
        assertEquals(BOB, EmoteReports.pushPlayer(push));
        assertEquals(new Report("t_pose", 10, -1), EmoteReports.report(push));
    }

    @Test
    void reportsOfGesturesPastTheirEndAndUnknownIdsAreIgnored() {
        remote.sync(Map.of(BOB, new Report("wave", 2_600, -1)), OWN);
        assertNull(remote.forPlayer(BOB));
        remote.sync(Map.of(BOB, new Report("not_an_emote", 0, -1)), OWN);
        assertNull(remote.forPlayer(BOB));
        remote.sync(Map.of(BOB, new Report("sit", 0, -1)), OWN);
        host.level = false;
        ticks(1);
        assertNull(remote.forPlayer(BOB), "leaving the level clears every run");
    }
}

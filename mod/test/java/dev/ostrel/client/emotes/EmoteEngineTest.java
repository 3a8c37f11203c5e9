package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteHost.Key;
import dev.ostrel.testing.TestPlatform;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class EmoteEngineTest {
    TestPlatform platform;
    FakeHost host;
    FakeLink link;
    EmoteEngine engine;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        host = new FakeHost();
        link = new FakeLink();
        engine = new EmoteEngine(host, link, () -> 0L, false);
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    void ticks(int n) {
        for (int i = 0; i < n; i++) {
            host.advance();
            engine.tick();
        }
    }

    Emote emote(String id) {
        return engine.catalog().byId(id);
    }

    @Test
    void playSwitchesTheCameraAndStopRestoresIt() {
        host.held.add(Key.FORWARD);
        engine.play(emote("sit"));
        assertSame(emote("sit"), engine.active());
        assertTrue(host.thirdBehind);
        assertFalse(host.held.contains(Key.FORWARD), "movement keys are released");
        assertEquals(List.of("sit"), link.published);
        assertEquals(1, host.emotesCounted);
        ticks(10);
        engine.stop();
        assertEquals("sit", link.published.get(0));
        assertNull(link.published.get(1), "the stop is published");
        ticks(5);
        assertTrue(engine.stopping(), "blending out for 5 ticks");
        ticks(1);
        assertNull(engine.active());
        assertTrue(host.firstPerson, "first person is back");
    }

    @Test
    void aCameraTheUserChangedIsLeftAlone() {
        engine.play(emote("sit"));
        host.thirdBehind = false; // the player picked the front view meanwhile
        ticks(3);
        engine.stop();
        ticks(6);
        assertNull(engine.active());
        assertFalse(host.firstPerson);
    }

    @Test
    void walkingCancelsAfterTheGraceOnly() {
        engine.play(emote("sit"));
        host.local.x += 1;
        ticks(2);
        assertFalse(engine.stopping(), "moving in the first 2 ticks does not cancel");
        host.local.x += 1;
        ticks(1);
        assertTrue(engine.stopping(), "a block walked after the grace stops it");
    }

    @ParameterizedTest
    @ValueSource(strings = {"hurt", "swing", "glide", "jump"})
    void interruptionsStopTheEmote(String what) {
        engine.play(emote("t_pose"));
        ticks(3);
        Consumer<FakeHost.Player> act = switch (what) {
            case "hurt" -> p -> p.hurt = true;
            case "swing" -> p -> p.swinging = true;
            case "glide" -> p -> p.gliding = true;
            default -> p -> host.press(Key.JUMP);
        };
        act.accept(host.local);
        ticks(1);
        assertTrue(engine.stopping(), what);
    }

    @Test
    void busyPlayersDoNotStartAndMissingSwingAccessIsLoggedOnce() {
        host.local.riding = true;
        engine.play(emote("sit"));
        assertNull(engine.active());
        assertEquals(1, platform.count("Ostrel emote: sit not started (player is busy)"));
        host.local.riding = false;
        host.local.swinging = null;
        engine.play(emote("sit"));
        ticks(10);
        assertFalse(engine.stopping());
        assertEquals(1, platform.count("no swing accessor on this drop"));
    }

    @Test
    void gestureEndsByItself() {
        engine.play(emote("wave"));
        ticks(51);
        assertFalse(engine.stopping());
        ticks(1);
        assertTrue(engine.stopping(), "52 ticks: the gesture's duration");
    }

    @Test
    void autoWalkKeepsWalkingUntilForwardIsPressed() {
        engine.catalog().applyManifest(List.of(new EmoteMeta("griddy", "Griddy", Emote.Category.DANCE, true, 9.6f, true,
                1.25f, null, true, null, false, null, "", "")));
        host.held.add(Key.SPRINT);
        engine.play(emote("griddy"));
        assertTrue(host.held.contains(Key.FORWARD));
        for (int i = 0; i < 10; i++) {
            host.local.x += 0.2;
            ticks(1);
        }
        assertFalse(engine.stopping(), "walking is the emote");
        assertTrue(host.held.contains(Key.FORWARD));
        assertFalse(host.held.contains(Key.SPRINT));
        assertTrue(host.sprintStops > 0);
        host.press(Key.FORWARD);
        ticks(1);
        assertTrue(engine.stopping());
        assertFalse(host.held.contains(Key.FORWARD), "the forward key is let go");
    }

    @Test
    void defaultWheelAndToggling() {
        List<String> ids = new ArrayList<>();
        engine.wheel().forEach(e -> ids.add(e.id()));
        assertEquals(List.of("six_seven", "griddy", "take_the_l", "twerk", "aura_farming", "sit", "floss", "wave"), ids);
        String[] stored = {null};
        engine.setWheelStore(() -> stored[0], s -> stored[0] = s);
        engine.toggleWheel(emote("dab"));
        assertEquals("six_seven,griddy,take_the_l,twerk,aura_farming,sit,floss,dab", stored[0],
                "a ninth emote drops the last slot");
        engine.toggleWheel(emote("griddy"));
        assertEquals("six_seven,take_the_l,twerk,aura_farming,sit,floss,dab", stored[0]);
        stored[0] = " wave , nope, wave,dab";
        ids.clear();
        engine.wheel().forEach(e -> ids.add(e.id()));
        assertEquals(List.of("wave", "dab"), ids, "unknown and repeated ids are dropped");
    }
}

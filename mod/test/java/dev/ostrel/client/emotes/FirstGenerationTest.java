package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.emotes.anim.EmoteEasing;
import dev.ostrel.client.emotes.anim.EmotePose;
import dev.ostrel.client.emotes.anim.EmotecraftLoader;
import org.junit.jupiter.api.Test;

class FirstGenerationTest {
    static EmotePose at(String doc, float speed, float t) throws Exception {
        EmotePose p = new EmotePose();
        EmotecraftLoader.load(doc, speed).choreography().pose(p, t);
        return p;
    }

    static String doc(String flags, String moves) {
        return "{\"emote\":{\"endTick\":40" + flags + ",\"moves\":[" + moves + "]}, \"brunde\":{\"raw\":true}}";
    }

    @Test
    void keysAreReadAndBlendedAsWritten() throws Exception {
        String deg = doc(",\"degrees\":true", "{\"tick\":0,\"head\":{\"pitch\":90,\"x\":3}}");
        EmotePose p = at(deg, 1, 0);
        assertEquals(Math.PI / 2, p.headX, 1e-6, "degrees converted");
        assertEquals(3, p.headPX, 1e-6, "positions never are");

        String twice = doc("", "{\"tick\":5,\"head\":{\"yaw\":1}},{\"tick\":5,\"head\":{\"yaw\":2}}");
        assertEquals(2, at(twice, 1, 5).headY, 1e-6, "the later key at a tick wins");

        String constant = doc("", "{\"tick\":0,\"head\":{\"yaw\":0}},{\"tick\":2,\"easing\":\"CONSTANT\",\"head\":{\"yaw\":1}},"
                + "{\"tick\":20,\"head\":{\"yaw\":1}}");
        assertEquals(0.5, at(constant, 1, 1).headY, 1e-6, "a constant key 2 ticks from its neighbour plays as linear");

        String eased = doc("", "{\"tick\":0,\"easing\":\"INOUTSINE\",\"head\":{\"yaw\":0}},{\"tick\":10,\"head\":{\"yaw\":1}}");
        assertEquals(EmoteEasing.apply(EmoteEasing.byName("EASEINOUTSINE"), 0.25f), at(eased, 1, 2.5f).headY, 1e-6);

        String fast = doc("", "{\"tick\":40,\"head\":{\"yaw\":1}}");
        assertEquals(32, EmotecraftLoader.load(fast, 1.25f).endTicks(), 1e-6);
        assertEquals(0.5, at(fast, 1.25f, 16).headY, 1e-5, "speed 1.25 plays tick 20 at 16");
    }

    @Test
    void loopsWrapFromTheLastKey() throws Exception {
        String loop = "{\"emote\":{\"endTick\":40,\"returnTick\":10,\"isLoop\":true,\"moves\":["
                + "{\"tick\":12,\"head\":{\"yaw\":0}},{\"tick\":36,\"head\":{\"yaw\":1}}]},\"brunde\":{\"raw\":true}}";
        // Tick 45 plays tick 15; the last key sits at 36 - 30 = 6 before the wrap, the first at 12.
        EmotePose p = at(loop, 1, 45);
        assertEquals(3 / 24.0, p.headY, 1e-6, "tick 15, between the keys at 12 and 36");
        p = at(loop, 1, 41);
        // 41 -> 11: blending from the last key (at 6) to the first (at 12): progress 5/6.
        assertEquals(1 - 5 / 6.0, p.headY, 1e-5);
    }

    @Test
    void feetSnapToTheGroundUnlessRaw() throws Exception {
        String moves = "{\"tick\":0,\"rightLeg\":{\"pitch\":-1.2},\"leftLeg\":{\"pitch\":-1.2}}";
        String raw = "{\"emote\":{\"endTick\":10,\"moves\":[" + moves + "]},\"brunde\":{\"raw\":true}}";
        String snapped = "{\"emote\":{\"endTick\":10,\"moves\":[" + moves + "]}}";
        assertEquals(0, at(raw, 1, 0).dropY, 1e-6);
        assertEquals(6, at(snapped, 1, 0).dropY, 1e-5, "the gap is larger than 6: capped");
    }

    @Test
    void torsoBendCarriesHeadAndArms() throws Exception {
        String bend = "{\"emote\":{\"endTick\":10,\"moves\":[{\"tick\":0,\"torso\":{\"pitch\":0.5}}]}}";
        EmotePose p = at(bend, 1, 0);
        assertTrue(Math.abs(p.headPZ) > 1, "the head moves with the torso");
        assertEquals(0.5, p.rArmX, 1e-5, "the arm takes the torso's rotation");
    }

    @Test
    void brokenDocumentsFail() {
        for (String bad : new String[] {"{}", "{\"emote\":{\"moves\":[]}}", "{\"emote\":{\"endTick\":5}}",
            "{\"emote\":{\"endTick\":NaN,\"moves\":[]}}", "{\"emote\":{\"endTick\":\"x\",\"moves\":[]}}",
            // nested far deeper than any document: refused before parsing instead of overflowing the stack
            "{\"emote\":{\"endTick\":5,\"moves\":[" + "[".repeat(20_000) + "]".repeat(20_000) + "]}}"}) {
            EmotecraftLoader.DocumentException e = assertThrows(EmotecraftLoader.DocumentException.class,
                    () -> EmotecraftLoader.load(bad, 1), bad);
            assertTrue(e.getMessage().startsWith("emotecraft document: "), e.getMessage());
        }
    }
}

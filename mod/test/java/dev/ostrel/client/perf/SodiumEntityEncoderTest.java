package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The Sodium entity fast path's steps against a fake of Sodium's entry points. */
class SodiumEntityEncoderTest {
    final List<String> calls = new ArrayList<>();
    String failing = "";

    final SodiumEntityEncoder.Sodium sodium = new SodiumEntityEncoder.Sodium() {
        @Override public Object writerFor(Object consumer) {
            return consumer == null ? null : "writer";
        }
        @Override public void writeQuad(Object writer, Object pose, Object quad, Object instance) {
            step("write");
        }
        @Override public void markSpriteActive(Object sprite) {
            step("mark");
        }
    };

    void step(String name) {
        if (failing.equals(name)) {
            throw new IllegalStateException(name);
        }
        calls.add(name);
    }

    @Test
    void aQuadIsWrittenOnceAndItsSpriteMarked() {
        SodiumEntityEncoder enc = new SodiumEntityEncoder(() -> sodium);
        assertTrue(enc.write("consumer", "pose", "quad", "instance", "sprite"));
        assertTrue(enc.write("consumer", "pose", "quad", "instance", null));
        assertFalse(enc.write(null, "pose", "quad", "instance", "sprite"), "no Sodium writer: the game writes");
        assertEquals(List.of("write", "mark", "write"), calls);
    }

    @Test
    void eachFailingStepSwitchesThePathOffAndTheQuadIsWrittenExactlyOnce() {
        // failing step, answer of the failing write (true: already written through Sodium)
        Object[][] cases = {{"resolve", false}, {"write", false}, {"mark", true}};
        for (Object[] c : cases) {
            failing = (String) c[0];
            SodiumEntityEncoder enc = new SodiumEntityEncoder(() -> {
                step("resolve");
                return sodium;
            });
            assertEquals(c[1], enc.write("consumer", "pose", "quad", "instance", "sprite"), failing);
            assertTrue(enc.off());
            assertFalse(enc.write("consumer", "pose", "quad", "instance", "sprite"), "off for good");
        }
    }

    @Test
    void withoutSodiumTheResolveFails() {
        SodiumEntityEncoder enc = new SodiumEntityEncoder(SodiumEntityEncoder::byName);
        assertFalse(enc.write("consumer", "pose", "quad", "instance", null));
        assertTrue(enc.off());
    }
}

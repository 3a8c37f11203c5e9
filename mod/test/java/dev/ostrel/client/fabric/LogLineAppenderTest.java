package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.game.StandinLogging;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

class LogLineAppenderTest {
    @Test
    void aListenerGetsEveryLineOfItsLoggerAndNoOtherOnes() {
        List<String> lines = new ArrayList<>();
        assertTrue(LogLineAppender.attach("e4mc-test", "ostrel-e4mc-domain", lines::add));
        StandinLogging.info("e4mc-test", "Domain assigned: quiet-fox.e4mc.link");
        StandinLogging.info("other-test", "Domain assigned: not.this.one");
        assertEquals(List.of("Domain assigned: quiet-fox.e4mc.link"), lines);
    }

    @Test
    void aFailingListenerLeavesTheLoggerWorking() {
        List<String> lines = new ArrayList<>();
        assertTrue(LogLineAppender.attach("e4mc-failing", "broken", line -> {
            throw new IllegalStateException("listener");
        }));
        assertTrue(LogLineAppender.attach("e4mc-failing", "kept", lines::add));
        StandinLogging.info("e4mc-failing", "one");
        StandinLogging.info("e4mc-failing", "two");
        assertEquals(List.of("one", "two"), lines);
    }
}

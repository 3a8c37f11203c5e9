package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.apache.logging.log4j.LogManager;
import org.junit.jupiter.api.Test;

class LogLineAppenderTest {
    @Test
    void aListenerGetsEveryLineOfItsLoggerAndNoOtherOnes() {
        List<String> lines = new ArrayList<>();
        assertTrue(LogLineAppender.attach("e4mc-test", "ostrel-e4mc-domain", lines::add));
        LogManager.getLogger("e4mc-test").info("Domain assigned: quiet-fox.e4mc.link");
        LogManager.getLogger("other-test").info("Domain assigned: not.this.one");
        assertEquals(List.of("Domain assigned: quiet-fox.e4mc.link"), lines);
    }

    @Test
    void aFailingListenerLeavesTheLoggerWorking() {
        List<String> lines = new ArrayList<>();
        assertTrue(LogLineAppender.attach("e4mc-failing", "broken", line -> {
            throw new IllegalStateException("listener");
        }));
        assertTrue(LogLineAppender.attach("e4mc-failing", "kept", lines::add));
        LogManager.getLogger("e4mc-failing").info("one");
        LogManager.getLogger("e4mc-failing").info("two");
        assertEquals(List.of("one", "two"), lines);
    }
}

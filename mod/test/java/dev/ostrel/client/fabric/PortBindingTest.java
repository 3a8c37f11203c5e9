package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.LogPort;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.function.Supplier;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class PortBindingTest {
    static Throwable failure(String kind) {
        return switch (kind) {
            case "missing method" -> new NoSuchMethodError("net.fabricmc.fabric.api.event.Event.register");
            case "missing field" -> new NoSuchFieldError("END_CLIENT_TICK");
            case "missing class" -> new NoClassDefFoundError("net/fabricmc/fabric/api/client/event/lifecycle/v1/ClientTickEvents");
            default -> new IllegalStateException("event not ready");
        };
    }

    @ParameterizedTest
    @ValueSource(strings = {"missing method", "missing field", "missing class", "runtime failure"})
    void aPortThatCannotBindFallsBackWithOneLineNamingIt(String kind) {
        List<String> log = new ArrayList<>();
        LogPort logs = (logger, level, message, error) -> log.add(level + " " + message);
        Supplier<Optional<String>> real = () -> {
            Throwable t = failure(kind);
            if (t instanceof Error e) {
                throw e;
            }
            throw (RuntimeException) t;
        };
        assertEquals(Optional.of("fallback"), PortBinding.bind("loader", real, Optional.of("fallback"), logs));
        PortBinding.register("the end-of-tick event", () -> real.get(), logs);
        assertEquals(2, log.size(), log.toString());
        assertTrue(log.get(0).startsWith("WARN Ostrel: the loader port is off on this game: "), log.get(0));
        assertTrue(log.get(1).startsWith("WARN Ostrel: the end-of-tick event is off on this game: "), log.get(1));
    }

    @ParameterizedTest
    @ValueSource(strings = {"missing method", "missing field", "missing class"})
    void aGameCallMissingInThisGameSwitchesItsPortOffForGoodWithOneLine(String kind) {
        List<String> log = new ArrayList<>();
        LogPort logs = (logger, level, message, error) -> log.add(level + " " + message);
        GameCalls calls = new GameCalls("clipboard", logs);
        int[] tries = {0};
        Supplier<String> real = () -> {
            tries[0]++;
            throw (Error) failure(kind);
        };
        assertEquals("fallback", calls.get(real, () -> "fallback"));
        assertEquals("fallback", calls.get(real, () -> "fallback"));
        assertEquals(1, tries[0], "the missing member is not tried again");
        assertTrue(calls.off());
        assertEquals(1, log.size(), log.toString());
        assertTrue(log.get(0).startsWith("WARN Ostrel: the clipboard port is off on this game: "), log.get(0));
    }

    @Test
    void aGameCallWithNothingToAnswerYetUsesTheFallbackAndStaysOn() {
        List<String> log = new ArrayList<>();
        GameCalls calls = new GameCalls("chat", (logger, level, message, error) -> log.add(message));
        assertEquals("fallback", calls.get(() -> null, () -> "fallback"));
        assertEquals("game", calls.get(() -> "game", () -> "fallback"));
        // A failure of the game's own code is not a missing member: it reaches the caller.
        org.junit.jupiter.api.Assertions.assertThrows(IllegalStateException.class,
                () -> calls.get(() -> {
                    throw new IllegalStateException("not ready");
                }, () -> "fallback"));
        assertTrue(!calls.off() && log.isEmpty(), log.toString());
    }

    @Test
    void withoutTheLoaderNothingIsAttached() {
        // The declarations the tests run with answer like an absent loader: the platform stays detached.
        assertTrue(FabricPlatform.create(dev.ostrel.client.platform.Platform.get()).isEmpty());
    }
}

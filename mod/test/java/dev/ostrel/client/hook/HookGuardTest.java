package dev.ostrel.client.hook;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestPlatform;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;

class HookGuardTest {
    @Test
    void aThrowingHookIsSwitchedOffWithOneLineAndTheGameGetsItsOwnValue() throws Exception {
        try (TestPlatform p = TestPlatform.install("Linux")) {
            AtomicInteger calls = new AtomicInteger();
            for (int i = 0; i < 3; i++) {
                String screen = HookGuard.value("GuardTestScreenMixin", "game's own", () -> {
                    calls.incrementAndGet();
                    throw new NoSuchMethodError("net.minecraft.client.gui.screens.Screen.getTitle()");
                });
                assertEquals("game's own", screen);
                HookGuard.run("GuardTestTickMixin", () -> {
                    calls.incrementAndGet();
                    throw new IllegalStateException("boom");
                });
            }
            assertEquals(2, calls.get(), "each hook body ran once, then stayed off");
            assertTrue(HookGuard.switchedOff("GuardTestScreenMixin") && HookGuard.switchedOff("GuardTestTickMixin"));
            assertEquals(2, p.log.stream().filter(l -> l.contains("failed and is switched off")).count(), p.log.toString());
            assertTrue(p.log.stream().anyMatch(l -> l.startsWith("WARN ostrel: Ostrel: hook GuardTestScreenMixin failed")
                    && l.contains("NoSuchMethodError")), p.log.toString());
        }
    }

    @Test
    void otherHooksKeepRunningAndAnUnportedHookSaysSoOnce() throws Exception {
        try (TestPlatform p = TestPlatform.install("Linux")) {
            HookGuard.fail("GuardTestBrokenMixin", new RuntimeException("x"));
            assertEquals(7, HookGuard.value("GuardTestHealthyMixin", 0, () -> 7));
            HookGuard.unported("GuardTestUnportedMixin");
            HookGuard.unported("GuardTestUnportedMixin");
            assertFalse(HookGuard.on("GuardTestUnportedMixin"));
            assertEquals(1, p.log.stream().filter(l -> l.contains("GuardTestUnportedMixin is not bound")).count());
        }
    }

    @Test
    void anOutOfMemoryErrorGoesOnUpAndLeavesTheHookOn() throws Exception {
        try (TestPlatform p = TestPlatform.install("Linux")) {
            assertThrows(OutOfMemoryError.class, () -> HookGuard.run("GuardTestOomMixin.run", () -> {
                throw new OutOfMemoryError("Java heap space");
            }));
            assertThrows(OutOfMemoryError.class, () -> HookGuard.value("GuardTestOomMixin.value", 0, () -> {
                throw new OutOfMemoryError("Java heap space");
            }));
            assertThrows(OutOfMemoryError.class, () -> HookGuard.io("GuardTestOomMixin.io", () -> {
                throw new OutOfMemoryError("Java heap space");
            }, () -> "game's own"));
            assertTrue(HookGuard.on("GuardTestOomMixin.run") && HookGuard.on("GuardTestOomMixin.value")
                    && HookGuard.on("GuardTestOomMixin.io"));
            assertFalse(p.log.stream().anyMatch(l -> l.contains("GuardTestOomMixin")), p.log.toString());
        }
    }

    @Test
    void aFileHookPassesItsOwnInputOutputErrorOnAndFallsBackOnAnythingElse() throws Exception {
        try (TestPlatform p = TestPlatform.install("Linux")) {
            java.io.IOException denied = new java.io.IOException("denied");
            java.io.IOException thrown = assertThrows(java.io.IOException.class,
                    () -> HookGuard.io("GuardTestFileMixin.denied", () -> {
                        throw denied;
                    }, () -> "game's own"));
            assertEquals(denied, thrown);
            assertTrue(HookGuard.on("GuardTestFileMixin.denied"), "the game sees the error it would have seen");
            assertEquals("game's own", HookGuard.io("GuardTestFileMixin.broken", () -> {
                throw new NoSuchMethodError("gone");
            }, () -> "game's own"));
            assertTrue(HookGuard.switchedOff("GuardTestFileMixin.broken"));
        }
    }
}

package dev.ostrel.client.hook;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestPlatform;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.ValueSource;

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

    /** Where the replacing hook body fails, if anywhere, and what the guard must then do. */
    enum Fault {
        /** The game's call throws and the body lets it pass. */
        GAME_THROWS,
        /** The game's call throws and the body catches it and answers something of its own. */
        GAME_THROWS_BODY_SWALLOWS,
        /** The game's call throws and the body throws something else in its place. */
        GAME_THROWS_BODY_REPLACES,
        /** The hook's own code fails before it makes the game's call. */
        HOOK_FAILS_BEFORE,
        /** The hook's own code fails after the game's call answered. */
        HOOK_FAILS_AFTER
    }

    @ParameterizedTest
    @EnumSource(Fault.class)
    void aReplacedCallRunsTheGamesCallOnceAndOnlyTheHooksOwnFailureSwitchesItOff(Fault fault) throws Exception {
        try (TestPlatform p = TestPlatform.install("Linux")) {
            String key = "GuardTestReplacedMixin." + fault;
            IllegalStateException gameError = new IllegalStateException("the game's upload failed");
            boolean gameThrows = fault.name().startsWith("GAME_THROWS");
            AtomicInteger gameCalls = new AtomicInteger();
            java.util.function.Supplier<String> game = () -> {
                gameCalls.incrementAndGet();
                if (gameThrows) {
                    throw gameError;
                }
                return "game's answer";
            };
            HookGuard.Replacement<String> body = g -> {
                if (fault == Fault.HOOK_FAILS_BEFORE) {
                    throw new NoSuchFieldError("ostrel$state");
                }
                String answer;
                try {
                    answer = g.get();
                } catch (IllegalStateException e) {
                    if (fault == Fault.GAME_THROWS_BODY_SWALLOWS) {
                        return "hook's own answer";
                    }
                    if (fault == Fault.GAME_THROWS_BODY_REPLACES) {
                        throw new IllegalArgumentException("wrapped", e);
                    }
                    throw e;
                }
                if (fault == Fault.HOOK_FAILS_AFTER) {
                    throw new ClassCastException("not a pooled state");
                }
                return answer;
            };
            if (gameThrows) {
                IllegalStateException thrown = assertThrows(IllegalStateException.class,
                        () -> HookGuard.call(key, body, game));
                assertEquals(gameError, thrown, "the caller sees the game's own error");
                assertTrue(HookGuard.on(key), "the game's failure is not the hook's");
                assertFalse(p.log.stream().anyMatch(l -> l.contains(key)), p.log.toString());
            } else {
                assertEquals("game's answer", HookGuard.call(key, body, game));
                assertTrue(HookGuard.switchedOff(key), "the hook's own failure switches it off");
                assertEquals(1, p.count("hook " + key + " failed and is switched off"), p.log.toString());
            }
            assertEquals(1, gameCalls.get(), "the game's call ran exactly once");
            if (!gameThrows) {
                assertEquals("game's answer", HookGuard.call(key, body, game), "off: the game's call alone");
                assertEquals(2, gameCalls.get());
            }
        }
    }

    @Test
    void aReplacedCallWithoutAResultLetsTheGamesFailureThroughAndStaysOn() throws Exception {
        try (TestPlatform p = TestPlatform.install("Linux")) {
            AtomicInteger gameCalls = new AtomicInteger();
            IllegalStateException gameError = new IllegalStateException("setupAnim failed");
            Runnable game = () -> {
                gameCalls.incrementAndGet();
                throw gameError;
            };
            assertEquals(gameError, assertThrows(IllegalStateException.class,
                    () -> HookGuard.replace("GuardTestVoidMixin.setupAnim", g -> g.run(), game)));
            assertEquals(1, gameCalls.get());
            assertTrue(HookGuard.on("GuardTestVoidMixin.setupAnim"));
            AtomicInteger skipped = new AtomicInteger();
            HookGuard.replace("GuardTestVoidMixin.skip", g -> skipped.incrementAndGet(), game);
            assertEquals(1, skipped.get(), "a body may leave the game's call out");
            assertEquals(1, gameCalls.get());
        }
    }

    @Test
    void theGamesUploadFailingInsideTheJoinBurstHookReachesTheGameOnce() throws Exception {
        for (String injection : java.util.List.of("uploadStagedAllocations")) {
            try (TestPlatform p = TestPlatform.install("Linux")) {
                String key = "SectionUploadBurstMixin." + injection;
                java.util.Set<String> before = HookGuard.switchedOffKeys();
                AtomicInteger uploads = new AtomicInteger();
                IllegalStateException gameError = new IllegalStateException("buffer lost");
                com.mojang.blaze3d.vertex.UberGpuBuffer<?> buffer =
                        dev.ostrel.standin.game.GameInternals.construct(com.mojang.blaze3d.vertex.UberGpuBuffer.class);
                java.util.function.BooleanSupplier failingUpload = () -> {
                    uploads.incrementAndGet();
                    throw gameError;
                };
                dev.ostrel.standin.game.GameInternals.setField(com.mojang.blaze3d.vertex.UberGpuBuffer.class, buffer,
                        "upload", failingUpload);
                try {
                    assertEquals(gameError, assertThrows(IllegalStateException.class,
                            () -> dev.ostrel.standin.game.Woven.call("SectionUploadBurstMixin", "ostrel$" + injection,
                                    buffer, null, null)), injection);
                    assertEquals(1, uploads.get(), injection + ": the game's upload ran once");
                    assertTrue(HookGuard.on(key), injection + ": the hook stays on");
                } finally {
                    HookGuard.restore(before);
                }
            }
        }
    }

    /** A standard file operation that fails with something other than an I/O error. */
    private static final class RefusingFiles implements dev.ostrel.client.files.FileCalls {
        final SecurityException refusal = new SecurityException("write access denied by the security manager");
        final AtomicInteger calls = new AtomicInteger();

        private <T> T refuse() {
            calls.incrementAndGet();
            throw refusal;
        }

        @Override public java.nio.file.Path createDirectories(java.nio.file.Path path, java.nio.file.attribute.FileAttribute<?>... attrs) { return refuse(); }
        @Override public java.nio.file.Path createDirectory(java.nio.file.Path path, java.nio.file.attribute.FileAttribute<?>... attrs) { return refuse(); }
        @Override public java.nio.file.Path createFile(java.nio.file.Path path, java.nio.file.attribute.FileAttribute<?>... attrs) { return refuse(); }
        @Override public java.nio.file.Path createTempFile(java.nio.file.Path dir, String prefix, String suffix, java.nio.file.attribute.FileAttribute<?>... attrs) { return refuse(); }
        @Override public java.nio.file.Path toRealPath(java.nio.file.Path path) { return refuse(); }
        @Override public boolean mkdirs(java.io.File file) { return refuse(); }
        @Override public boolean createNewFile(java.io.File file) { return refuse(); }
    }

    @ParameterizedTest
    @ValueSource(strings = {"FileUtilDirectoriesMixin", "compat.DhRepoFileMixin"})
    void aFileOperationsOwnFailureThatIsNoInputOutputErrorReachesTheGameUnchangedAndOnce(String hook) throws Exception {
        try (TestPlatform p = TestPlatform.install("Linux")) {
            java.util.Set<String> before = HookGuard.switchedOffKeys();
            RefusingFiles files = new RefusingFiles();
            dev.ostrel.client.files.JunctionSafeFiles.setCalls(files);
            AtomicInteger gameCalls = new AtomicInteger();
            String key;
            try {
                java.nio.file.Path path = java.nio.file.Path.of("saves", "linked", "data");
                Throwable thrown;
                if (hook.equals("FileUtilDirectoriesMixin")) {
                    key = "FileUtilDirectoriesMixin.createDirectories";
                    thrown = assertThrows(SecurityException.class, () -> HookGuard.io(key,
                            () -> FileUtilDirectoriesHook.createDirectories(path),
                            () -> {
                                gameCalls.incrementAndGet();
                                return path;
                            }));
                } else {
                    key = "DhRepoFileMixin.mkdirs";
                    thrown = assertThrows(SecurityException.class, () -> HookGuard.file(key,
                            () -> dev.ostrel.client.hook.compat.DhRepoFileHook.mkdirs(path.toFile()),
                            () -> gameCalls.incrementAndGet() > 0));
                }
                assertEquals(files.refusal, thrown, "the caller sees the operation's own failure");
                assertEquals(1, files.calls.get(), "the operation ran once");
                assertEquals(0, gameCalls.get(), "the game's call is not made a second time");
                assertTrue(HookGuard.on(key), "the operation's failure is not the hook's");
            } finally {
                dev.ostrel.client.files.JunctionSafeFiles.setCalls(null);
                HookGuard.restore(before);
            }
        }
    }
}

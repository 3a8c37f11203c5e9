package dev.ostrel.client.cosmetics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.testing.TestPlatform;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.atomic.AtomicLong;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class RegistryTest {
    private static final UUID ME = UUID.fromString("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    private static final UUID FRIEND = UUID.fromString("11111111-2222-3333-4444-555555555555");

    @TempDir
    Path dir;
    private TestPlatform platform;
    private final AtomicLong now = new AtomicLong(1_000_000);
    private long mtime = 1_700_000_000_000L;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    /** Writes the file the way another process would, with a modification time that always moves on. */
    private Path write(String text) throws IOException {
        Path f = dir.resolve("cosmetics.json");
        Files.writeString(f, text, StandardCharsets.UTF_8);
        mtime += 5_000;
        Files.setLastModifiedTime(f, FileTime.fromMillis(mtime));
        return f;
    }

    /** The form the launcher writes: pretty, keys sorted, friend keys as it keeps them. */
    private static String launcherFile(String friendKey, long setAt, String hat) {
        return "{\n  \"friends\": {\n    \"" + friendKey + "\": {\n      \"back\": \"wings\"\n    }\n  },\n"
                + "  \"loadout\": {\n    \"head\": \"" + hat + "\"\n  },\n  \"loadoutSetAt\": " + setAt + ",\n"
                + "  \"options\": {},\n  \"schema\": 1\n}";
    }

    @Test
    void pollsAtMostOncePerSecondAndReadsLauncherFiles() throws IOException {
        LocalFileSource src = new LocalFileSource(write(launcherFile("11111111222233334444555555555555", 5, "crown")),
                now::get);
        src.tick();
        assertEquals("crown", src.own().idFor(CosmeticSlot.HEAD).orElseThrow());
        assertEquals("wings", src.loadoutFor(FRIEND, ME).idFor(CosmeticSlot.BACK).orElseThrow(),
                "an undashed friend key names the same player");
        write(launcherFile(FRIEND.toString(), 6, "halo"));
        now.addAndGet(999);
        src.tick();
        assertEquals("crown", src.own().idFor(CosmeticSlot.HEAD).orElseThrow(), "no second look within a second");
        now.addAndGet(1);
        src.tick();
        assertEquals("halo", src.own().idFor(CosmeticSlot.HEAD).orElseThrow());
    }

    @Test
    void badEntriesAreSkippedAndABrokenFileKeepsTheLoadout() throws IOException {
        Path f = write("{\"loadout\":{\"head\":\"crown\",\"back\":\"\",\"tail\":\"x\",\"feet\":\"../../evil\"},"
                + "\"friends\":{\"not-a-uuid\":{\"head\":\"a\"},\"" + FRIEND + "\":{\"head\":\"b\"}}}");
        LocalFileSource src = new LocalFileSource(f, now::get);
        src.tick();
        assertEquals(Map.of(CosmeticSlot.HEAD, "crown"), src.own().slots());
        assertEquals(Set.of(FRIEND), src.friends().keySet());
        assertEquals(1, platform.count("cosmetics.json: ignoring bad friend uuid 'not-a-uuid'"));
        assertEquals(1, platform.count("'../../evil' that is not [a-z0-9_]{1,64}"));

        // a half-written file: the loadout stays, and the completed write is read although it is
        // not newer by its time stamp alone
        Files.writeString(f, "{\"loadout\":{\"head\":\"ha", StandardCharsets.UTF_8);
        Files.setLastModifiedTime(f, FileTime.fromMillis(mtime + 1_000));
        now.addAndGet(1_000);
        src.tick();
        assertEquals("crown", src.own().idFor(CosmeticSlot.HEAD).orElseThrow());
        assertEquals(1, platform.count("cosmetics.json unreadable — keeping previous loadout"));
        Files.writeString(f, "{\"loadout\":{\"head\":\"halo\"}}", StandardCharsets.UTF_8);
        Files.setLastModifiedTime(f, FileTime.fromMillis(mtime + 1_000));
        now.addAndGet(1_000);
        src.tick();
        assertEquals("halo", src.own().idFor(CosmeticSlot.HEAD).orElseThrow());
    }

    @Test
    void theFileIsReadOnTheReaderAndHostileFilesKeepTheLoadout() throws Exception {
        Path f = write(launcherFile(FRIEND.toString(), 5, "crown"));
        java.util.concurrent.LinkedBlockingQueue<Runnable> reads = new java.util.concurrent.LinkedBlockingQueue<>();
        LocalFileSource src = new LocalFileSource(f, now::get, reads::add);
        src.tick();
        assertTrue(src.own().isEmpty(), "the tick only hands the read over");
        assertTrue(src.reading());
        now.addAndGet(1_000);
        src.tick();
        assertEquals(1, reads.size(), "no second read while one is under way");
        reads.take().run();
        assertFalse(src.reading());
        assertEquals("crown", src.own().idFor(CosmeticSlot.HEAD).orElseThrow());

        String over = "{\"loadout\":{\"head\":\"halo\"},\"pad\":\"" + "x".repeat((int) LocalFileSource.MAX_BYTES) + "\"}";
        String deep = "{\"loadout\":{\"head\":\"halo\"},\"pad\":" + "[".repeat(100_000) + "]".repeat(100_000) + "}";
        int warnings = 0;
        for (String hostile : List.of(over, deep)) {
            write(hostile);
            now.addAndGet(1_000);
            src.tick();
            reads.take().run();
            assertEquals("crown", src.own().idFor(CosmeticSlot.HEAD).orElseThrow());
            assertEquals(++warnings, platform.count("cosmetics.json unreadable — keeping previous loadout"));
            now.addAndGet(1_000);
            src.tick();
            assertTrue(reads.isEmpty(), "the same refused file is not read again");
        }
    }

    @Test
    void theModWritesAtomicallyInTheSharedFormAndNewerLoadoutsWin() throws IOException {
        Path f = write(launcherFile("11111111222233334444555555555555", 10, "crown"));
        LocalFileSource src = new LocalFileSource(f, now::get);
        src.tick();
        src.setOwn(src.own().with(CosmeticSlot.BACK, "cape_red"));
        try (var files = Files.list(dir)) {
            assertEquals(List.of(f.getFileName()), files.map(Path::getFileName).toList(), "no temporary file left");
        }
        JsonObject written = JsonParser.parseString(Files.readString(f)).getAsJsonObject();
        assertEquals(List.of("schema", "loadoutSetAt", "loadout", "options", "friends"), List.copyOf(written.keySet()));
        assertEquals(now.get(), written.get("loadoutSetAt").getAsLong());
        assertEquals("{\"head\":\"crown\",\"back\":\"cape_red\"}", written.get("loadout").toString());
        assertEquals(Set.of(FRIEND.toString()), written.getAsJsonObject("friends").keySet(), "dashed lower-case keys");

        // the launcher rewrites the file carrying an older stamp (its settings predate the change in
        // game): the mod keeps its own loadout
        write(launcherFile(FRIEND.toString(), 11, "old_hat"));
        now.addAndGet(1_000);
        src.tick();
        assertEquals("cape_red", src.own().idFor(CosmeticSlot.BACK).orElseThrow());
        // a later launcher change of the cosmetics reaches the game
        write(launcherFile(FRIEND.toString(), now.get() + 500, "new_hat"));
        now.addAndGet(1_000);
        src.tick();
        assertEquals(Map.of(CosmeticSlot.HEAD, "new_hat"), src.own().slots());

        // and the mod's file reads back whole on a fresh start
        src.setOption("crown", "tint", "#ff0000");
        LocalFileSource again = new LocalFileSource(f, now::get);
        again.tick();
        assertEquals(src.own(), again.own());
        assertEquals("#ff0000", again.option("crown", "tint").orElseThrow());
        assertEquals(src.friends(), again.friends());
    }

    @Test
    void remoteSwapsAreShownWholeOrAfterTenSeconds() {
        Set<String> installed = new HashSet<>(Set.of("crown", "wings"));
        RemoteLoadouts remote = new RemoteLoadouts(now::get, installed::contains);
        UUID p = UUID.randomUUID();
        Loadout first = Loadout.of(Map.of(CosmeticSlot.HEAD, "crown", CosmeticSlot.BACK, "wings"));
        remote.update(p, 1, first);
        assertEquals(first, remote.loadoutFor(p));
        Loadout next = Loadout.of(Map.of(CosmeticSlot.HEAD, "halo", CosmeticSlot.BACK, "wings", CosmeticSlot.FEET, "boots"));
        remote.update(p, 2, next);
        assertEquals(first, remote.loadoutFor(p), "nothing of the new outfit while a piece is missing");
        assertTrue(remote.isRemotelyWorn("boots"));
        installed.add("halo");
        now.addAndGet(5_000);
        assertEquals(first, remote.loadoutFor(p), "still one piece missing: no partial swap");
        remote.update(p, 3, next);
        now.addAndGet(5_000);
        assertEquals(next, remote.loadoutFor(p), "ten seconds after the first pending change the whole outfit shows");
        assertEquals(Map.of(p.toString(), 3L), remote.seenVersions());

        UUID q = UUID.randomUUID();
        remote.update(q, 1, Loadout.of(Map.of(CosmeticSlot.HEAD, "unknown")));
        assertEquals("unknown", remote.loadoutFor(q).idFor(CosmeticSlot.HEAD).orElseThrow(),
                "with nothing shown before the new loadout shows at once");
        assertEquals(1, remote.forgetAbsent(List.of(p, q), Set.of(p)));
        remote.update(p, 4, null);
        assertFalse(remote.isRemotelyWorn("wings"));
    }

    @Test
    void catalogueListsStubsUntilCodeArrives() {
        CosmeticsCatalog cat = new CosmeticsCatalog();
        cat.applyListing(Map.of("halo", CosmeticSlot.HEAD));
        assertTrue(CosmeticsCatalog.isStub(cat.byId("halo").orElseThrow()));
        assertFalse(cat.hasCode("halo"));
        cat.installPack("angels", List.of(new TestPiece("halo", CosmeticSlot.HEAD)));
        assertTrue(cat.hasCode("halo"));
    }

    record TestPiece(String id, CosmeticSlot slot) implements dev.ostrel.client.api.cosmetics.Cosmetic {}
}

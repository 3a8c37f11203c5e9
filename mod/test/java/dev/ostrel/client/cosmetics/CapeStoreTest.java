package dev.ostrel.client.cosmetics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.net.CappedHttp;
import dev.ostrel.testing.RecordingTextures;
import dev.ostrel.testing.TestPlatform;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.Executor;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class CapeStoreTest {
    static final UUID OWN = UUID.fromString("ab000000-0000-4000-8000-000000000001");
    static final UUID BOB = UUID.fromString("cd000000-0000-4000-8000-000000000002");
    static final long NOW = 1_800_000_000_000L;
    static final Executor DIRECT = Runnable::run;

    @TempDir
    Path dir;
    TestPlatform platform;
    CapeDiskCache disk;
    final Map<UUID, byte[]> served = new java.util.HashMap<>();
    final List<String> downloads = new ArrayList<>();
    final RecordingTextures textures = new RecordingTextures();
    final List<String> registrations = textures.registrations;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        disk = new CapeDiskCache(dir.resolve("capes"), CustomCapes.MAX_BYTES);
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    CapeStore store(String base) {
        CapeStore s = new CapeStore(base, () -> OWN, disk, url -> {
            downloads.add(url);
            UUID id = UUID.fromString(url.substring(url.lastIndexOf('/') + 1));
            byte[] b = served.get(id);
            return new CappedHttp.Response(b == null ? 404 : 200, b);
        }, textures, DIRECT, DIRECT, () -> NOW);
        s.start();
        return s;
    }

    @Test
    void theOwnCachedCapeShowsBeforeTheServiceAnswersAndGoesWhenItListsNoCape() throws Exception {
        disk.write(OWN, PieceRuntimeTest.png(128, 64));
        CapeStore s = store("http://127.0.0.1:9");
        assertTrue(s.ownOnDisk());
        assertTrue(s.isWearing(OWN));
        assertFalse(s.isWearing(BOB));
        assertEquals(Optional.empty(), s.textureFor(OWN), "registered on the client thread, shown from then on");
        assertEquals(Optional.of("brunde:capes/" + OWN), s.textureFor(OWN));
        assertEquals(List.of(), downloads, "the offline copy needs no network");

        s.sync(Map.of(), List.of(OWN));
        assertFalse(s.isWearing(OWN), "the answer ends the offline rule");
        assertFalse(disk.has(OWN), "a listed player without a cape loses the disk copy");
        assertFalse(s.ownOnDisk());
        assertEquals(Optional.empty(), s.textureFor(OWN));
    }

    @Test
    void aDownloadIsCachedAndAfterARestartTheDiskCopyShowsFirstAndIsCheckedOnce() throws Exception {
        served.put(BOB, PieceRuntimeTest.png(128, 64));
        CapeStore s = store("http://svc");
        s.sync(Map.of(BOB, 3L), List.of(BOB));
        s.textureFor(BOB);
        assertEquals(List.of("http://svc/v1/cape/" + BOB), downloads);
        assertTrue(Files.isRegularFile(dir.resolve("capes/cd/cd000000000040008000000000000002.png")));
        assertEquals(Optional.of("brunde:capes/" + BOB), s.textureFor(BOB));
        assertEquals(1, downloads.size(), "a loaded version is not fetched again");

        registrations.clear();
        CapeStore again = store("http://svc");
        again.sync(Map.of(BOB, 3L), List.of(BOB));
        again.textureFor(BOB);
        assertEquals(2, downloads.size(), "a new session verifies the disk copy once");
        assertEquals(List.of("brunde:capes/" + BOB + " 128x64"), registrations, "same bytes: registered once");

        served.put(BOB, PieceRuntimeTest.png(256, 128));
        again.sync(Map.of(BOB, 4L), List.of(BOB));
        again.textureFor(BOB);
        assertEquals(List.of("brunde:capes/" + BOB + " 128x64", "brunde:capes/" + BOB + " 256x128"), registrations);
        assertEquals(256, textures.registered.get("brunde:capes/" + BOB)[0], "the new version shows");
        assertEquals(PieceRuntimeTest.png(256, 128).length, disk.read(BOB, NOW).orElseThrow().length);
    }

    @Test
    void aBrokenDiskCopyIsDeletedAndDownloadedAgain() throws Exception {
        disk.write(BOB, PieceRuntimeTest.png(64, 64));
        served.put(BOB, PieceRuntimeTest.png(128, 64));
        CapeStore s = store("http://svc");
        s.sync(Map.of(BOB, 1L), List.of(BOB));
        s.textureFor(BOB);
        assertEquals(1, downloads.size());
        assertEquals(List.of("brunde:capes/" + BOB + " 128x64"), registrations);
        assertEquals(PieceRuntimeTest.png(128, 64).length, disk.read(BOB, NOW).orElseThrow().length);
    }

    @Test
    void theSweepReleasesCapesOfPlayersGoneFromLevelAndListEvery100Ticks() throws Exception {
        served.put(BOB, PieceRuntimeTest.png(128, 64));
        served.put(OWN, PieceRuntimeTest.png(128, 64));
        CapeStore s = store("http://svc");
        s.sync(Map.of(BOB, 1L, OWN, 1L), List.of(BOB, OWN));
        s.textureFor(BOB);
        s.textureFor(OWN);
        for (int i = 1; i < CapeStore.SWEEP_TICKS; i++) {
            s.tick(true, List.of(), List.of());
        }
        assertTrue(s.loaded(BOB), "not before the 100th tick");
        s.tick(true, List.of(), List.of());
        assertFalse(s.loaded(BOB));
        assertFalse(textures.has("brunde:capes/" + BOB));
        assertTrue(s.loaded(OWN), "the own cape stays while worn");

        s.textureFor(BOB);
        for (int i = 0; i < CapeStore.SWEEP_TICKS; i++) {
            s.tick(true, List.of(BOB), List.of());
        }
        assertTrue(s.loaded(BOB), "a player in the level keeps it");
        s.clear();
        assertFalse(s.loaded(BOB), "a lost connection forgets the others");
        assertTrue(s.loaded(OWN));
    }

    @Test
    void theDiskCacheRefusesBadSizesAndPrunesUnusedEntries() throws Exception {
        IOException empty = assertThrows(IOException.class, () -> disk.write(BOB, new byte[0]));
        assertEquals("cape of 0 bytes not cached", empty.getMessage());
        assertThrows(IOException.class, () -> disk.write(BOB, new byte[CustomCapes.MAX_BYTES + 1]));

        Path big = disk.file(BOB);
        Files.createDirectories(big.getParent());
        Files.write(big, new byte[CustomCapes.MAX_BYTES + 1]);
        assertEquals(Optional.empty(), disk.read(BOB, NOW));
        assertFalse(Files.exists(big), "an oversized file is deleted on read");

        UUID fresh = UUID.fromString("ef000000-0000-4000-8000-000000000003");
        UUID stale = UUID.fromString("ef000000-0000-4000-8000-000000000004");
        UUID alone = UUID.fromString("01000000-0000-4000-8000-000000000005");
        for (UUID id : List.of(OWN, fresh, stale, alone)) {
            disk.write(id, new byte[] {1});
        }
        long old = NOW - CapeDiskCache.TTL_MS - 1;
        for (UUID id : List.of(OWN, stale, alone)) {
            Files.setLastModifiedTime(disk.file(id), FileTime.fromMillis(old));
        }
        Files.setLastModifiedTime(disk.file(fresh), FileTime.fromMillis(NOW - CapeDiskCache.TTL_MS));
        Path tmp = disk.file(fresh).resolveSibling("leftover.png.tmp");
        Files.write(tmp, new byte[] {1});
        assertEquals(3, disk.prune(Set.of(OWN), NOW), "the stale, the lone one and the temporary file");
        assertTrue(disk.has(OWN) && disk.has(fresh));
        assertFalse(disk.has(stale) || Files.exists(tmp));
        assertFalse(Files.exists(disk.file(alone).getParent()), "an emptied folder goes");

        assertTrue(disk.read(OWN, NOW).isPresent());
        assertEquals(NOW, Files.getLastModifiedTime(disk.file(OWN)).toMillis(), "a read is a use");
    }
}

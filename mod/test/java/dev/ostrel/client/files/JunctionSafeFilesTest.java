package dev.ostrel.client.files;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestPlatform;
import java.io.File;
import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.FileAttribute;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Linked folders are symbolic links here, which the standard operations handle; the calls below fail
 * the way the standard operations fail on a Windows directory junction, so the routing is exercised.
 */
class JunctionSafeFilesTest {
    @TempDir
    Path dir;
    private Path game;
    private Path realSaves;
    private TestPlatform platform;

    /** Standard operations that refuse any path running through a link, as they do through a junction. */
    static final class JunctionRefusingCalls implements FileCalls {
        int refusals;

        private boolean throughLink(Path path) {
            for (Path p = path.toAbsolutePath().normalize(); p != null; p = p.getParent()) {
                if (Files.isSymbolicLink(p)) {
                    return true;
                }
            }
            return false;
        }

        private void refuse(Path path) throws FileAlreadyExistsException {
            if (throughLink(path)) {
                refusals++;
                throw new FileAlreadyExistsException(path.toString());
            }
        }

        @Override
        public Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
            refuse(path);
            return STANDARD.createDirectories(path, attrs);
        }

        @Override
        public Path createDirectory(Path path, FileAttribute<?>... attrs) throws IOException {
            refuse(path);
            return STANDARD.createDirectory(path, attrs);
        }

        @Override
        public Path createFile(Path path, FileAttribute<?>... attrs) throws IOException {
            refuse(path);
            return STANDARD.createFile(path, attrs);
        }

        @Override
        public Path createTempFile(Path dir, String prefix, String suffix, FileAttribute<?>... attrs)
                throws IOException {
            refuse(dir);
            return STANDARD.createTempFile(dir, prefix, suffix, attrs);
        }

        @Override
        public Path toRealPath(Path path) throws IOException {
            return STANDARD.toRealPath(path);
        }

        @Override
        public boolean mkdirs(File file) {
            return !throughLink(file.toPath()) && file.mkdirs();
        }

        @Override
        public boolean createNewFile(File file) throws IOException {
            refuse(file.toPath());
            return file.createNewFile();
        }
    }

    private JunctionRefusingCalls calls;

    @BeforeEach
    void setUp() throws IOException {
        platform = TestPlatform.install();
        realSaves = Files.createDirectories(dir.resolve("player").resolve("saves")).toRealPath();
        game = Files.createDirectories(dir.resolve("instance"));
        Files.createSymbolicLink(game.resolve("saves"), realSaves);
        calls = new JunctionRefusingCalls();
        JunctionSafeFiles.setCalls(calls);
    }

    @AfterEach
    void tearDown() {
        JunctionSafeFiles.setCalls(null);
        platform.close();
    }

    @Test
    void createsNewFoldersInsideTheLinkTargetAndNoticesOnce() throws IOException {
        Path region = game.resolve("saves").resolve("World").resolve("region");
        assertSame(region, JunctionSafeFiles.createDirectories(region));
        assertTrue(Files.isDirectory(realSaves.resolve("World").resolve("region")));
        JunctionSafeFiles.createDirectories(game.resolve("saves").resolve("Other").resolve("data"));
        assertTrue(Files.isDirectory(realSaves.resolve("Other").resolve("data")));
        assertEquals(1, platform.count("Junction-safe save path active: " + game.resolve("saves") + " -> " + realSaves));
        assertEquals(1, platform.count("Junction-safe save path active"), "one notice per game run");
        assertTrue(calls.refusals >= 2, "the failures really were injected");
    }

    @Test
    void existingFoldersThroughTheLinkAreFine() throws IOException {
        Files.createDirectories(realSaves.resolve("World"));
        Path world = game.resolve("saves").resolve("World");
        assertSame(world, JunctionSafeFiles.createDirectories(world));
    }

    @Test
    void plainFailuresPassThroughUnchanged() throws IOException {
        Path blocker = Files.writeString(game.resolve("blocker"), "a file");
        Path inside = blocker.resolve("sub");
        IOException standard = assertThrows(IOException.class, () -> Files.createDirectories(inside));
        IOException routed = assertThrows(IOException.class, () -> JunctionSafeFiles.createDirectories(inside));
        assertEquals(standard.getClass(), routed.getClass());
        assertEquals(standard.getMessage(), routed.getMessage());
        assertThrows(FileAlreadyExistsException.class, () -> JunctionSafeFiles.createFile(blocker));
        assertFalse(JunctionSafeFiles.createNewFile(blocker.toFile()));
        assertFalse(JunctionSafeFiles.mkdirs(inside.toFile()));
        assertEquals(0, platform.count("Junction-safe"));
    }

    @Test
    void temporaryLevelFileLandsUnderTheRealFolderAndMovesIntoPlace() throws IOException {
        Path world = game.resolve("saves").resolve("World");
        JunctionSafeFiles.createDirectories(world);
        Path tmp = JunctionSafeFiles.createTempFile(world, "level", ".dat");
        assertTrue(tmp.startsWith(realSaves), tmp.toString());
        Files.writeString(tmp, "level");
        Files.move(tmp, world.resolve("level.dat"), StandardCopyOption.REPLACE_EXISTING);
        assertEquals("level", Files.readString(realSaves.resolve("World").resolve("level.dat")));
    }

    @Test
    void temporaryFileInAMissingFolderCreatesTheFolderFirst() throws IOException {
        Path tmp = JunctionSafeFiles.createTempFile(game.resolve("saves").resolve("New").resolve("playerdata"), "p", ".dat");
        assertTrue(Files.exists(tmp));
        assertTrue(tmp.startsWith(realSaves.resolve("New").resolve("playerdata")));
    }

    @Test
    void filesAndBooleanFormsWorkThroughTheLink() throws IOException {
        Path file = game.resolve("saves").resolve("waypoints.txt");
        assertSame(file, JunctionSafeFiles.createFile(file));
        assertTrue(Files.exists(realSaves.resolve("waypoints.txt")));
        File db = game.resolve("saves").resolve("lod.sqlite").toFile();
        assertTrue(JunctionSafeFiles.createNewFile(db));
        assertFalse(JunctionSafeFiles.createNewFile(db), "an existing file answers false");
        File backups = game.resolve("saves").resolve("backups").resolve("1").toFile();
        assertTrue(JunctionSafeFiles.mkdirs(backups));
        assertFalse(JunctionSafeFiles.mkdirs(backups), "an existing folder answers false");
        assertTrue(Files.isDirectory(realSaves.resolve("backups").resolve("1")));
    }
}

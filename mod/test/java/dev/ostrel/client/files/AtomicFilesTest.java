package dev.ostrel.client.files;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class AtomicFilesTest {
    @TempDir
    Path dir;

    private List<String> names(Path folder) throws IOException {
        try (Stream<Path> s = Files.list(folder)) {
            return s.map(p -> p.getFileName().toString()).sorted().toList();
        }
    }

    @Test
    void aCopyLandsWholeInAFolderItMakesAndLeavesNoTemporaryFile() throws IOException {
        Path source = Files.write(dir.resolve("pack.zip"), new byte[] {1, 2, 3});
        Path target = dir.resolve("packs").resolve("pack.zip");
        AtomicFiles.copy(source, target);
        assertArrayEquals(new byte[] {1, 2, 3}, Files.readAllBytes(target));
        assertEquals(List.of("pack.zip"), names(target.getParent()));
    }

    @Test
    void aFailedCopyLeavesTheTargetAsItWasAndNoTemporaryFile() throws IOException {
        Path target = Files.writeString(dir.resolve("kept.zip"), "old");
        assertThrows(IOException.class, () -> AtomicFiles.copy(dir.resolve("missing.zip"), target));
        assertEquals("old", Files.readString(target));
        assertEquals(List.of("kept.zip"), names(dir));
    }
}

package dev.ostrel.client.files;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

/** Files the mod keeps are written whole to a temporary file beside them and moved over them. */
public final class AtomicFiles {
    private AtomicFiles() {}

    /**
     * Writes the text to a temporary file of its own beside the target (so two writers never share
     * one) and moves it over the target; a failure removes it and leaves the target as it was.
     */
    public static void write(Path target, String text) throws IOException {
        Path dir = target.toAbsolutePath().getParent();
        Files.createDirectories(dir);
        write(target, Files.createTempFile(dir, target.getFileName().toString() + ".", ".tmp"), text);
    }

    /**
     * Writes the text to tmp (in the target's folder, created when missing) and moves it over the
     * target; a failure removes tmp and leaves the target as it was.
     */
    public static void write(Path target, Path tmp, String text) throws IOException {
        place(target, tmp, t -> Files.writeString(t, text, StandardCharsets.UTF_8));
    }

    /**
     * Copies the source file whole to a temporary file beside the target and moves it over the target, so a
     * copy cut short never leaves a partial target; a failure removes it and leaves the target as it was.
     */
    public static void copy(Path source, Path target) throws IOException {
        Path dir = target.toAbsolutePath().getParent();
        Files.createDirectories(dir);
        place(target, Files.createTempFile(dir, target.getFileName().toString() + ".", ".tmp"),
                t -> Files.copy(source, t, StandardCopyOption.REPLACE_EXISTING));
    }

    private interface Fill {
        void into(Path tmp) throws IOException;
    }

    /** Fills tmp and moves it over the target; a failure removes tmp. */
    private static void place(Path target, Path tmp, Fill fill) throws IOException {
        try {
            Path dir = target.toAbsolutePath().getParent();
            if (dir != null) {
                Files.createDirectories(dir);
            }
            fill.into(tmp);
            try {
                Files.move(tmp, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(tmp, target, StandardCopyOption.REPLACE_EXISTING);
            }
        } catch (IOException | RuntimeException e) {
            try {
                Files.deleteIfExists(tmp);
            } catch (IOException ignored) {
                // the next write replaces it
            }
            throw e;
        }
    }
}

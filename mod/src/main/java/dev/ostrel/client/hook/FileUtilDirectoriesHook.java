package dev.ostrel.client.hook;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe directory creation for the game's file utility. */
public final class FileUtilDirectoriesHook {
    private FileUtilDirectoriesHook() {}

    public static Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
        return JunctionSafeFiles.createDirectories(path, attrs);
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe directory creation for the game's file utility. */
public final class FileUtilDirectoriesMixin {
    private FileUtilDirectoriesMixin() {}

    public static Path ostrel$createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
        return JunctionSafeFiles.createDirectories(path, attrs);
    }
}

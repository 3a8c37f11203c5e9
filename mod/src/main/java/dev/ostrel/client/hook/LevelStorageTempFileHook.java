package dev.ostrel.client.hook;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe temporary file for level data. */
public final class LevelStorageTempFileHook {
    private LevelStorageTempFileHook() {}

    public static Path createTempFile(Path dir, String prefix, String suffix, FileAttribute<?>... attrs)
            throws IOException {
        return JunctionSafeFiles.createTempFile(dir, prefix, suffix, attrs);
    }
}

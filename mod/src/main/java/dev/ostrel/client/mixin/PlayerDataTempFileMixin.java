package dev.ostrel.client.mixin;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe temporary file for player data. */
public final class PlayerDataTempFileMixin {
    private PlayerDataTempFileMixin() {}

    public static Path ostrel$createTempFile(Path dir, String prefix, String suffix, FileAttribute<?>... attrs)
            throws IOException {
        return JunctionSafeFiles.createTempFile(dir, prefix, suffix, attrs);
    }
}

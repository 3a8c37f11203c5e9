package dev.ostrel.client.hook.compat;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe directory creation for Carpet's script modules. */
public final class CarpetScriptsJunctionHook {
    private CarpetScriptsJunctionHook() {}

    public static Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
        return JunctionSafeFiles.createDirectories(path, attrs);
    }
}

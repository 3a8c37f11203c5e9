package dev.ostrel.client.hook.compat;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe directory creation throughout Xaero's World Map. */
public final class XaeroWorldMapJunctionDirsHook {
    private XaeroWorldMapJunctionDirsHook() {}

    public static Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
        return JunctionSafeFiles.createDirectories(path, attrs);
    }
}

package dev.ostrel.client.hook.compat;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.File;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe folders and files for Xaero's World Map saves. */
public final class XaeroMapSaveLoadJunctionHook {
    private XaeroMapSaveLoadJunctionHook() {}

    public static Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
        return JunctionSafeFiles.createDirectories(path, attrs);
    }

    public static Path createFile(Path path, FileAttribute<?>... attrs) throws IOException {
        return JunctionSafeFiles.createFile(path, attrs);
    }

    public static boolean createNewFile(File file) throws IOException {
        return JunctionSafeFiles.createNewFile(file);
    }
}

package dev.ostrel.client.hook.compat;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe directory creation for Xaero's Minimap backups. */
public final class XaeroMinimapBackupJunctionHook {
    private XaeroMinimapBackupJunctionHook() {}

    public static Path createDirectories(Path path, FileAttribute<?>... attrs) throws IOException {
        return JunctionSafeFiles.createDirectories(path, attrs);
    }
}

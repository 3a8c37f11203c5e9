package dev.ostrel.client.hook.compat;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.File;
import java.io.IOException;

/** Junction-safe folders and files for Distant Horizons' databases. */
public final class DhRepoFileHook {
    private DhRepoFileHook() {}

    public static boolean mkdirs(File file) {
        return JunctionSafeFiles.mkdirs(file);
    }

    public static boolean createNewFile(File file) throws IOException {
        return JunctionSafeFiles.createNewFile(file);
    }
}

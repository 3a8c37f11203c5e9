package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.File;
import java.io.IOException;

/** Junction-safe folders and files for Distant Horizons' databases. */
public final class DhRepoFileMixin {
    private DhRepoFileMixin() {}

    public static boolean ostrel$mkdirs(File file) {
        return JunctionSafeFiles.mkdirs(file);
    }

    public static boolean ostrel$createNewFile(File file) throws IOException {
        return JunctionSafeFiles.createNewFile(file);
    }
}

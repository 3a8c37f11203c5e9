package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.File;

/** Junction-safe folders for XaeroPlus database backups. */
public final class XaeroPlusDbBackupJunctionMixin {
    private XaeroPlusDbBackupJunctionMixin() {}

    public static boolean ostrel$mkdirs(File file) {
        return JunctionSafeFiles.mkdirs(file);
    }
}

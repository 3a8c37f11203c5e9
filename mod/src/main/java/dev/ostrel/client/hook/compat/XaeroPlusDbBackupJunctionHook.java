package dev.ostrel.client.hook.compat;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.File;

/** Junction-safe folders for XaeroPlus database backups. */
public final class XaeroPlusDbBackupJunctionHook {
    private XaeroPlusDbBackupJunctionHook() {}

    public static boolean mkdirs(File file) {
        return JunctionSafeFiles.mkdirs(file);
    }
}

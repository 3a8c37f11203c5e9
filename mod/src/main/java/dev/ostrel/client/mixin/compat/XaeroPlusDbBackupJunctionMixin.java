package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.XaeroPlusDbBackupJunctionHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.File;

/** Junction-safe database backups for XaeroPlus. */
@Mixin(targets = "xaeroplus.feature.db.DatabaseMigrator", priority = 1100)
public abstract class XaeroPlusDbBackupJunctionMixin {
    @Redirect(method = "backupDatabase", at = @At(value = "INVOKE", target = "Ljava/io/File;mkdirs()Z"))
    private boolean ostrel$mkdirs(File file) {
        return HookGuard.file("XaeroPlusDbBackupJunctionMixin.mkdirs", () -> XaeroPlusDbBackupJunctionHook.mkdirs(file), () -> file.mkdirs());
    }
}

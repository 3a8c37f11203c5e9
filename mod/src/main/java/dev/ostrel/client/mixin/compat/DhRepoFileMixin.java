package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.DhRepoFileHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.File;
import java.io.IOException;

/** Junction-safe folders and files for Distant Horizons' databases. */
@Mixin(targets = "com.seibel.distanthorizons.core.sql.repo.AbstractDhRepo", priority = 1100)
public abstract class DhRepoFileMixin {
    @Redirect(method = "<init>", at = @At(value = "INVOKE", target = "Ljava/io/File;mkdirs()Z"))
    private boolean ostrel$mkdirs(File file) {
        return HookGuard.file("DhRepoFileMixin.mkdirs", () -> DhRepoFileHook.mkdirs(file), () -> file.mkdirs());
    }

    @Redirect(method = "<init>", at = @At(value = "INVOKE", target = "Ljava/io/File;createNewFile()Z"))
    private boolean ostrel$createNewFile(File file) throws IOException {
        return HookGuard.io("DhRepoFileMixin.createNewFile", () -> DhRepoFileHook.createNewFile(file), () -> file.createNewFile());
    }
}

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
    private static final String ostrel$HOOK = "DhRepoFileMixin";

    @Redirect(method = "<init>", at = @At(value = "INVOKE", target = "Ljava/io/File;mkdirs()Z"))
    private boolean ostrel$mkdirs(File file) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                return DhRepoFileHook.mkdirs(file);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
        return file.mkdirs();
    }

    @Redirect(method = "<init>", at = @At(value = "INVOKE", target = "Ljava/io/File;createNewFile()Z"))
    private boolean ostrel$createNewFile(File file) throws IOException {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                return DhRepoFileHook.createNewFile(file);
            } catch (IOException e) {
                throw e;
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
        return file.createNewFile();
    }
}

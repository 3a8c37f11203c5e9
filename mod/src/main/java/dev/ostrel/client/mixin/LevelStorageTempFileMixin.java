package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LevelStorageTempFileHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe temporary file for the level data. */
@Mixin(targets = "net.minecraft.world.level.storage.LevelStorageSource$LevelStorageAccess")
public abstract class LevelStorageTempFileMixin {
    @Redirect(method = "saveLevelData", at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createTempFile(Ljava/nio/file/Path;Ljava/lang/String;Ljava/lang/String;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private Path ostrel$createTempFile(Path dir, String prefix, String suffix, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("LevelStorageTempFileMixin.createTempFile", () -> LevelStorageTempFileHook.createTempFile(dir, prefix, suffix, attrs), () -> Files.createTempFile(dir, prefix, suffix, attrs));
    }
}

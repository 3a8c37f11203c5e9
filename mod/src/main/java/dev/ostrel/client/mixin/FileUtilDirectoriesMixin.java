package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.FileUtilDirectoriesHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe directory creation. */
@Mixin(targets = "net.minecraft.util.FileUtil")
public abstract class FileUtilDirectoriesMixin {
    @Redirect(method = "createDirectoriesSafe", at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createDirectories(Ljava/nio/file/Path;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private static Path ostrel$createDirectories(Path path, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("FileUtilDirectoriesMixin.createDirectories", () -> FileUtilDirectoriesHook.createDirectories(path, attrs), () -> Files.createDirectories(path, attrs));
    }
}

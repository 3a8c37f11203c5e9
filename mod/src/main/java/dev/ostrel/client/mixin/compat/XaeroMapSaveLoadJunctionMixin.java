package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.XaeroMapSaveLoadJunctionHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe folders and files for Xaero's World Map saves. */
@Mixin(targets = "xaero.map.file.MapSaveLoad", priority = 1100)
public abstract class XaeroMapSaveLoadJunctionMixin {
    @Redirect(method = {"getCacheFile", "getNormalFile", "detectRegions", "getBackupFolder"}, at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createDirectories(Ljava/nio/file/Path;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private Path ostrel$createDirectories(Path path, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("XaeroMapSaveLoadJunctionMixin.createDirectories", () -> XaeroMapSaveLoadJunctionHook.createDirectories(path, attrs), () -> Files.createDirectories(path, attrs));
    }

    @Redirect(method = "getNormalFile", at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createFile(Ljava/nio/file/Path;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private Path ostrel$createFile(Path path, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("XaeroMapSaveLoadJunctionMixin.createFile", () -> XaeroMapSaveLoadJunctionHook.createFile(path, attrs), () -> Files.createFile(path, attrs));
    }

    @Redirect(method = "saveRegion", at = @At(value = "INVOKE", target = "Ljava/io/File;createNewFile()Z"))
    private boolean ostrel$createNewFile(File file) throws IOException {
        return HookGuard.io("XaeroMapSaveLoadJunctionMixin.createNewFile", () -> XaeroMapSaveLoadJunctionHook.createNewFile(file), () -> file.createNewFile());
    }
}

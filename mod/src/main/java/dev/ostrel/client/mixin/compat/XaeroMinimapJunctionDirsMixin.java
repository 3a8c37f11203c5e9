package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.XaeroMinimapJunctionDirsHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe folders for Xaero's Minimap. */
@Mixin(targets = {"xaero.common.HudMod", "xaero.common.settings.ModSettings", "xaero.hud.minimap.radar.category.EntityRadarCategoryManager", "xaero.hud.minimap.world.container.config.io.RootConfigIO", "xaero.hud.minimap.world.io.MinimapWorldManagerIO"}, priority = 1100)
public abstract class XaeroMinimapJunctionDirsMixin {
    @Redirect(method = {"loadClient", "loadSettings", "init", "getFile", "loadAllWorlds", "convertWorldDimFilesToFolders", "convertWorldDimFoldersToSingleFolder", "getWorldFile"}, at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createDirectories(Ljava/nio/file/Path;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private Path ostrel$createDirectories(Path path, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("XaeroMinimapJunctionDirsMixin.createDirectories", () -> XaeroMinimapJunctionDirsHook.createDirectories(path, attrs), () -> Files.createDirectories(path, attrs));
    }
}

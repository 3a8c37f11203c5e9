package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.XaeroWorldMapJunctionDirsHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe folders for Xaero's World Map. */
@Mixin(targets = {"xaero.map.MapProcessor", "xaero.map.WorldMap", "xaero.map.file.OldFormatSupport", "xaero.map.file.export.PNGExporter", "xaero.map.gui.GuiMapName", "xaero.map.region.BranchLeveledRegion", "xaero.map.settings.ModSettings", "xaero.map.world.MapDimension", "xaero.map.world.MapWorld"}, priority = 1100)
public abstract class XaeroWorldMapJunctionDirsMixin {
    @Redirect(method = {"updateWorldSynced", "loadClient", "loadModdedStates", "saveImage", "lambda$init$0", "findCacheFile", "loadSettings", "loadConfigUnsynced", "deleteMultiworldMapDataUnsynced", "loadConfig"}, at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createDirectories(Ljava/nio/file/Path;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private Path ostrel$createDirectories(Path path, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("XaeroWorldMapJunctionDirsMixin.createDirectories", () -> XaeroWorldMapJunctionDirsHook.createDirectories(path, attrs), () -> Files.createDirectories(path, attrs));
    }
}

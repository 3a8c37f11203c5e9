package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.XaeroWaypointsJunctionHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe waypoint files for Xaero's Minimap. */
@Mixin(targets = "xaero.common.gui.GuiWaypointsOptions", priority = 1100)
public abstract class XaeroWaypointsJunctionMixin {
    @Redirect(method = "confirmResult", at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createDirectories(Ljava/nio/file/Path;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private Path ostrel$createDirectories(Path path, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("XaeroWaypointsJunctionMixin.createDirectories", () -> XaeroWaypointsJunctionHook.createDirectories(path, attrs), () -> Files.createDirectories(path, attrs));
    }

    @Redirect(method = "confirmResult", at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createFile(Ljava/nio/file/Path;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private Path ostrel$createFile(Path path, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("XaeroWaypointsJunctionMixin.createFile", () -> XaeroWaypointsJunctionHook.createFile(path, attrs), () -> Files.createFile(path, attrs));
    }
}

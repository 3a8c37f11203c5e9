package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.CarpetScriptsJunctionHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileAttribute;

/** Junction-safe script folders for Carpet. */
@Mixin(targets = "carpet.script.CarpetScriptServer", priority = 1100)
public abstract class CarpetScriptsJunctionMixin {
    @Redirect(method = {"listAvailableModules(Z)Ljava/util/List;", "getModule(Ljava/lang/String;Z)Lcarpet/script/Module;"}, at = @At(value = "INVOKE", target = "Ljava/nio/file/Files;createDirectories(Ljava/nio/file/Path;[Ljava/nio/file/attribute/FileAttribute;)Ljava/nio/file/Path;"))
    private Path ostrel$createDirectories(Path path, FileAttribute<?>[] attrs) throws IOException {
        return HookGuard.io("CarpetScriptsJunctionMixin.createDirectories", () -> CarpetScriptsJunctionHook.createDirectories(path, attrs), () -> Files.createDirectories(path, attrs));
    }
}

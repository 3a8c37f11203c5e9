package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.MinecraftGpuTimerHook;
import net.minecraft.client.gui.components.debug.DebugScreenEntryList;
import net.minecraft.resources.Identifier;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/** Opens the game's GPU timer gate while the benchmark is armed. */
@Mixin(targets = "net.minecraft.client.Minecraft")
public abstract class MinecraftGpuTimerMixin {
    @Redirect(method = "renderFrame", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/gui/components/debug/DebugScreenEntryList;isCurrentlyEnabled(Lnet/minecraft/resources/Identifier;)Z"))
    private boolean ostrel$gpuTimerGate(DebugScreenEntryList entries, Identifier entry) {
        return HookGuard.call("MinecraftGpuTimerMixin.gpuTimerGate", game -> MinecraftGpuTimerHook.gpuTimerGate(game.get()), () -> entries.isCurrentlyEnabled(entry));
    }
}

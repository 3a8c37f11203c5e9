package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LevelLoadTrackerHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.ModifyArg;

/**
 * Sets the loading screen's close delay to 0 ms when instant close is on. The tracker keeps the delay it
 * is built with; the world load builds it with the game's delay for a new world, so the hook changes that
 * argument where the world load makes the tracker.
 */
@Mixin(targets = "net.minecraft.client.Minecraft")
public abstract class LevelLoadTrackerMixin {
    @ModifyArg(method = "doWorldLoad", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/multiplayer/LevelLoadTracker;<init>(J)V"), index = 0)
    private long ostrel$closeDelay(long delayMillis) {
        return HookGuard.value("LevelLoadTrackerMixin.closeDelay", delayMillis, () -> (long) LevelLoadTrackerHook.closeDelay((int) delayMillis));
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LevelLoadTrackerHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.Constant;
import org.spongepowered.asm.mixin.injection.ModifyConstant;

/** Sets the loading screen's close delay to 0 ms when instant close is on. */
@Mixin(targets = "net.minecraft.client.multiplayer.LevelLoadTracker")
public abstract class LevelLoadTrackerMixin {
    @ModifyConstant(method = "<init>", constant = @Constant(longValue = 1000L))
    private long ostrel$closeDelay(long delayMillis) {
        return HookGuard.value("LevelLoadTrackerMixin.closeDelay", delayMillis, () -> (long) LevelLoadTrackerHook.closeDelay((int) delayMillis));
    }
}

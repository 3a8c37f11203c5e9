package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LevelLoadTrackerHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.Constant;
import org.spongepowered.asm.mixin.injection.ModifyConstant;

/** Sets the loading screen's close delay to 0 ms when instant close is on. */
@Mixin(targets = "net.minecraft.client.multiplayer.LevelLoadTracker")
public abstract class LevelLoadTrackerMixin {
    private static final String ostrel$HOOK = "LevelLoadTrackerMixin";

    @ModifyConstant(method = "<init>", constant = @Constant(longValue = 1000L))
    private long ostrel$closeDelay(long delayMillis) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                return LevelLoadTrackerHook.closeDelay((int) delayMillis);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
        return delayMillis;
    }
}

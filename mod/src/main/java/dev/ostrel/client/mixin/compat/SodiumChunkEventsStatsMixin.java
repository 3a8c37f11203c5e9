package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.SodiumChunkEventsStatsHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Chunk-event processing timing. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.render.SodiumWorldRenderer", priority = 1100)
public abstract class SodiumChunkEventsStatsMixin {
    private static final String ostrel$HOOK = "SodiumChunkEventsStatsMixin";

    @Inject(method = "processChunkEvents", at = @At("HEAD"))
    private void ostrel$processChunkEventsStart(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                SodiumChunkEventsStatsHook.processChunkEventsStart();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "processChunkEvents", at = @At("RETURN"))
    private void ostrel$processChunkEventsReturn(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                SodiumChunkEventsStatsHook.processChunkEventsReturn();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

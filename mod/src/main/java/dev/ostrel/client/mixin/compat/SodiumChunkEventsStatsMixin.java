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
    @Inject(method = "processChunkEvents", at = @At("HEAD"))
    private void ostrel$processChunkEventsStart(CallbackInfo ci) {
        HookGuard.run("SodiumChunkEventsStatsMixin.processChunkEventsStart", () -> SodiumChunkEventsStatsHook.processChunkEventsStart());
    }

    @Inject(method = "processChunkEvents", at = @At("RETURN"))
    private void ostrel$processChunkEventsReturn(CallbackInfo ci) {
        HookGuard.run("SodiumChunkEventsStatsMixin.processChunkEventsReturn", () -> SodiumChunkEventsStatsHook.processChunkEventsReturn());
    }
}

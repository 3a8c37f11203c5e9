package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** A budgeted slice of the chunk load queue per frame. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.render.chunk.map.ChunkTracker", priority = 1100)
public abstract class SodiumChunkEventBudgetMixin {
    @Inject(method = "forEachEvent", at = @At("HEAD"))
    private void ostrel$forEachEvent(CallbackInfo ci) {
        HookGuard.unported("SodiumChunkEventBudgetMixin.forEachEvent");
    }
}

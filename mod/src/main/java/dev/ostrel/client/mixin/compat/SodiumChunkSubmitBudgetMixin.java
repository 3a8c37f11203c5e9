package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Adds the time budget to Sodium's own budget test. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.render.chunk.RenderSectionManager", priority = 1100)
public abstract class SodiumChunkSubmitBudgetMixin {
    @Inject(method = "submitDeferredSectionTasks", at = @At("HEAD"))
    private void ostrel$submitDeferredSectionTasks(CallbackInfo ci) {
        HookGuard.unported("SodiumChunkSubmitBudgetMixin.submitDeferredSectionTasks");
    }
}

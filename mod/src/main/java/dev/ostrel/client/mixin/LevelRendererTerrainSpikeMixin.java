package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Builds the terrain draw list itself. */
@Mixin(targets = "net.minecraft.client.renderer.LevelRenderer")
public abstract class LevelRendererTerrainSpikeMixin {
    @Inject(method = "prepareChunkRenders", at = @At("HEAD"), cancellable = true)
    private void ostrel$prepareChunkRenders(CallbackInfoReturnable<Object> cir) {
        HookGuard.unported("LevelRendererTerrainSpikeMixin.prepareChunkRenders");
    }
}

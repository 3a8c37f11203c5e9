package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Submits the terrain group itself, as one multi-draw where it can. */
@Mixin(targets = "net.minecraft.client.renderer.chunk.ChunkSectionsToRender")
public abstract class ChunkSectionsToRenderSpikeMixin {
    @Inject(method = "renderGroup", at = @At("HEAD"), cancellable = true)
    private void ostrel$renderGroup(CallbackInfo ci) {
        HookGuard.unported("ChunkSectionsToRenderSpikeMixin.renderGroup");
    }
}

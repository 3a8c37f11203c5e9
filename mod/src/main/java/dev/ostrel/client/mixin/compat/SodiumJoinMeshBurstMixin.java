package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Raises the mesh budget while a join burst is on. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.render.chunk.RenderSectionManager", priority = 1100)
public abstract class SodiumJoinMeshBurstMixin {
    @Inject(method = "updateChunks", at = @At("HEAD"))
    private void ostrel$updateChunks(CallbackInfo ci) {
        HookGuard.unported("SodiumJoinMeshBurstMixin.updateChunks");
    }
}

package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Raises the mesh budget while a join burst is on. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.render.chunk.RenderSectionManager", priority = 1100)
public abstract class SodiumJoinMeshBurstMixin {
    private static final String ostrel$HOOK = "SodiumJoinMeshBurstMixin";

    @Inject(method = "updateChunks", at = @At("HEAD"))
    private void ostrel$updateChunks(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

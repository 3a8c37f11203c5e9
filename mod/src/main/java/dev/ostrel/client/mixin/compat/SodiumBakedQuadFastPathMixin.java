package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Writes entity-format quads through Sodium's encoder. */
@Mixin(targets = "com.mojang.blaze3d.vertex.BufferBuilder", priority = 1100)
public abstract class SodiumBakedQuadFastPathMixin {
    private static final String ostrel$HOOK = "SodiumBakedQuadFastPathMixin";

    @Inject(method = "putBakedQuad", at = @At("HEAD"), cancellable = true)
    private void ostrel$putBakedQuad(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** The elytra gives way to a shown back cosmetic. */
@Mixin(targets = "net.minecraft.client.renderer.entity.layers.WingsLayer")
public abstract class WingsLayerMixin {
    @Inject(method = "submit", at = @At("HEAD"), cancellable = true)
    private void ostrel$submit(CallbackInfo ci) {
        HookGuard.unported("WingsLayerMixin.submit");
    }
}

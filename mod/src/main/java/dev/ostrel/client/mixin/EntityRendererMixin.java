package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Puts the product badge before a product user's name tag. */
@Mixin(targets = "net.minecraft.client.renderer.entity.EntityRenderer")
public abstract class EntityRendererMixin {
    @Inject(method = "getNameTag", at = @At("RETURN"), cancellable = true)
    private void ostrel$getNameTag(CallbackInfoReturnable<Object> cir) {
        HookGuard.unported("EntityRendererMixin.getNameTag");
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Adds the cosmetics and emote layers to player renderers and adjusts their render state. */
@Mixin(targets = "net.minecraft.client.renderer.entity.player.AvatarRenderer")
public abstract class AvatarRendererMixin {
    @Inject(method = "<init>", at = @At("RETURN"))
    private void ostrel$constructed(CallbackInfo ci) {
        HookGuard.unported("AvatarRendererMixin.constructed");
    }

    @Inject(method = "extractRenderState", at = @At("TAIL"))
    private void ostrel$extractRenderState(CallbackInfo ci) {
        HookGuard.unported("AvatarRendererMixin.extractRenderState");
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** The fuse countdown as the name tag. */
@Mixin(targets = "net.minecraft.client.renderer.entity.TntRenderer")
public abstract class TntRendererMixin {
    @Inject(method = "extractRenderState", at = @At("TAIL"))
    private void ostrel$extractRenderState(CallbackInfo ci) {
        HookGuard.unported("TntRendererMixin.extractRenderState");
    }
}

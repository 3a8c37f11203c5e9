package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LivingEntityRendererEmoteLayerHook;
import net.minecraft.client.renderer.entity.LivingEntityRenderer;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Re-asserts the emote pose before each layer draws. */
@Mixin(targets = "net.minecraft.client.renderer.entity.LivingEntityRenderer")
public abstract class LivingEntityRendererEmoteLayerMixin {
    @Inject(method = "submit", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/entity/layers/RenderLayer;submit(Lcom/mojang/blaze3d/vertex/PoseStack;Lnet/minecraft/client/renderer/SubmitNodeCollector;ILnet/minecraft/client/renderer/entity/state/EntityRenderState;FF)V"))
    private void ostrel$beforeLayer(CallbackInfo ci) {
        HookGuard.run("LivingEntityRendererEmoteLayerMixin.beforeLayer", () -> LivingEntityRendererEmoteLayerHook.beforeLayer(((LivingEntityRenderer<?, ?, ?>) (Object) this).getModel()));
    }
}

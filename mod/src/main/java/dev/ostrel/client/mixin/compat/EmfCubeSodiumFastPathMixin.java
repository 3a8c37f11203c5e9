package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.EmfCubeSodiumFastPathHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Bakes a cube's polygons once and writes them through Sodium's vertex writer. */
@Mixin(targets = "traben.entity_model_features.models.parts.EMFModelPartCustom$EMFCube", priority = 1100)
public abstract class EmfCubeSodiumFastPathMixin {
    @Inject(method = "compile(Lcom/mojang/blaze3d/vertex/PoseStack$Pose;Lcom/mojang/blaze3d/vertex/VertexConsumer;III)V", at = @At("HEAD"), cancellable = true)
    private void ostrel$compile(CallbackInfo ci) {
        HookGuard.run("EmfCubeSodiumFastPathMixin.compile", () -> {
            if (EmfCubeSodiumFastPathHook.compile(this)) {
                ci.cancel();
            }
        });
    }
}

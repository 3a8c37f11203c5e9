package dev.ostrel.client.mixin.compat;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.QuadInstance;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.SodiumBakedQuadFastPathHook;
import dev.ostrel.client.fabric.GameRenderReads;
import net.minecraft.client.resources.model.geometry.BakedQuad;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Writes entity-format quads through Sodium's encoder. */
@Mixin(targets = "com.mojang.blaze3d.vertex.BufferBuilder", priority = 1100)
public abstract class SodiumBakedQuadFastPathMixin {
    @Inject(method = "putBakedQuad", at = @At("HEAD"), cancellable = true)
    private void ostrel$putBakedQuad(PoseStack.Pose pose, BakedQuad quad, QuadInstance instance, CallbackInfo ci) {
        HookGuard.run("SodiumBakedQuadFastPathMixin.putBakedQuad", () -> {
            if (SodiumBakedQuadFastPathHook.putBakedQuad(this, GameRenderReads.entityFormatBuffer(this), pose, quad,
                    instance, GameRenderReads.quadSprite(quad))) {
                ci.cancel();
            }
        });
    }
}

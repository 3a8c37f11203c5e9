package dev.ostrel.client.mixin;

import com.mojang.blaze3d.vertex.PoseStack;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.ScreenEffectFireHook;
import net.minecraft.client.renderer.SubmitNodeCollector;
import net.minecraft.client.renderer.texture.TextureAtlasSprite;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Low fire: the first-person fire overlay is drawn lower. */
@Mixin(targets = "net.minecraft.client.renderer.ScreenEffectRenderer")
public abstract class ScreenEffectFireMixin {
    private static boolean ostrel$pushed;

    @Inject(method = "submitFire", at = @At("HEAD"))
    private static void ostrel$submitFireStart(PoseStack poseStack, SubmitNodeCollector collector, TextureAtlasSprite sprite, CallbackInfo ci) {
        HookGuard.run("ScreenEffectFireMixin.submitFireStart", () -> {
            poseStack.pushPose();
            poseStack.translate(0.0F, -ScreenEffectFireHook.fireDrop(), 0.0F);
            ostrel$pushed = true;
        });
    }

    @Inject(method = "submitFire", at = @At("RETURN"))
    private static void ostrel$submitFireReturn(PoseStack poseStack, SubmitNodeCollector collector, TextureAtlasSprite sprite, CallbackInfo ci) {
        HookGuard.run("ScreenEffectFireMixin.submitFireReturn", () -> {
            if (ostrel$pushed) {
                ostrel$pushed = false;
                poseStack.popPose();
            }
        });
    }
}

package dev.ostrel.client.mixin;

import com.mojang.blaze3d.vertex.PoseStack;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.ScreenEffectFireHook;
import net.minecraft.client.renderer.MultiBufferSource;
import net.minecraft.client.renderer.SubmitNodeCollector;
import net.minecraft.client.renderer.texture.TextureAtlasSprite;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/**
 * Low fire: the first-person fire overlay is drawn lower. 26.2 submits the overlay through {@code submitFire}
 * with the node collector; 26.1 still draws it through {@code renderFire} into a buffer source, so each game
 * takes the pair of injections whose method it has and the other pair finds nothing.
 */
@Mixin(targets = "net.minecraft.client.renderer.ScreenEffectRenderer")
public abstract class ScreenEffectFireMixin {
    private static boolean ostrel$pushed;

    @Inject(method = "submitFire", at = @At("HEAD"))
    private static void ostrel$submitFireStart(PoseStack poseStack, SubmitNodeCollector collector, TextureAtlasSprite sprite, CallbackInfo ci) {
        HookGuard.run("ScreenEffectFireMixin.submitFireStart", () -> ostrel$lower(poseStack));
    }

    @Inject(method = "submitFire", at = @At("RETURN"))
    private static void ostrel$submitFireReturn(PoseStack poseStack, SubmitNodeCollector collector, TextureAtlasSprite sprite, CallbackInfo ci) {
        HookGuard.run("ScreenEffectFireMixin.submitFireReturn", () -> ostrel$restore(poseStack));
    }

    @Inject(method = "renderFire", at = @At("HEAD"))
    private static void ostrel$renderFireStart(PoseStack poseStack, MultiBufferSource bufferSource, TextureAtlasSprite sprite, CallbackInfo ci) {
        HookGuard.run("ScreenEffectFireMixin.renderFireStart", () -> ostrel$lower(poseStack));
    }

    @Inject(method = "renderFire", at = @At("RETURN"))
    private static void ostrel$renderFireReturn(PoseStack poseStack, MultiBufferSource bufferSource, TextureAtlasSprite sprite, CallbackInfo ci) {
        HookGuard.run("ScreenEffectFireMixin.renderFireReturn", () -> ostrel$restore(poseStack));
    }

    /** Draws the overlay lower by the module's drop, remembering that the pose was pushed. */
    private static void ostrel$lower(PoseStack poseStack) {
        poseStack.pushPose();
        poseStack.translate(0.0F, -ScreenEffectFireHook.fireDrop(), 0.0F);
        ostrel$pushed = true;
    }

    /** Pops the pose pushed at the start, if it was. */
    private static void ostrel$restore(PoseStack poseStack) {
        if (ostrel$pushed) {
            ostrel$pushed = false;
            poseStack.popPose();
        }
    }
}

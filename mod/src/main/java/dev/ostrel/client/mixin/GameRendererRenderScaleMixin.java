package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GameRendererRenderScaleHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Swaps in the reduced world target and upscales it back. */
@Mixin(targets = "net.minecraft.client.renderer.GameRenderer")
public abstract class GameRendererRenderScaleMixin {
    @Inject(method = "renderLevel", at = @At("HEAD"))
    private void ostrel$renderLevelStart(CallbackInfo ci) {
        HookGuard.run("GameRendererRenderScaleMixin.renderLevelStart", () -> GameRendererRenderScaleHook.renderLevelStart());
    }

    @Inject(method = "renderLevel", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/LevelRenderer;render(Lcom/mojang/blaze3d/resource/GraphicsResourceAllocator;Lnet/minecraft/client/DeltaTracker;ZLnet/minecraft/client/renderer/state/level/CameraRenderState;Lorg/joml/Matrix4f;Lcom/mojang/blaze3d/buffers/GpuBufferSlice;Lorg/joml/Vector4f;Z)V", shift = At.Shift.AFTER))
    private void ostrel$afterLevelRender(CallbackInfo ci) {
        HookGuard.run("GameRendererRenderScaleMixin.afterLevelRender", () -> GameRendererRenderScaleHook.afterLevelRender());
    }

    @Inject(method = "renderLevel", at = @At("RETURN"))
    private void ostrel$renderLevelReturn(CallbackInfo ci) {
        HookGuard.run("GameRendererRenderScaleMixin.renderLevelReturn", () -> GameRendererRenderScaleHook.renderLevelReturn());
    }

    @Inject(method = "render", at = @At("HEAD"))
    private void ostrel$renderStart(CallbackInfo ci) {
        HookGuard.run("GameRendererRenderScaleMixin.renderStart", () -> GameRendererRenderScaleHook.renderStart());
    }

    @Inject(method = "resize", at = @At("HEAD"))
    private void ostrel$resize(int width, int height, CallbackInfo ci) {
        HookGuard.run("GameRendererRenderScaleMixin.resize", () -> GameRendererRenderScaleHook.resize(width, height));
    }
}

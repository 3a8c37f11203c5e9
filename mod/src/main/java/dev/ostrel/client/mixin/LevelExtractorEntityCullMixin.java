package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LevelExtractorEntityCullHook;
import net.minecraft.client.Camera;
import net.minecraft.client.DeltaTracker;
import net.minecraft.client.renderer.culling.Frustum;
import net.minecraft.client.renderer.state.level.LevelRenderState;
import net.minecraft.world.entity.Entity;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Publishes the camera to the culling worker and hides entities it found occluded. */
@Mixin(targets = "net.minecraft.client.renderer.extract.LevelExtractor")
public abstract class LevelExtractorEntityCullMixin {
    @Inject(method = "extractVisibleEntities(Lnet/minecraft/client/Camera;Lnet/minecraft/client/renderer/culling/Frustum;Lnet/minecraft/client/DeltaTracker;Lnet/minecraft/client/renderer/state/level/LevelRenderState;)V", at = @At("HEAD"))
    private void ostrel$extractVisibleEntities(Camera camera, Frustum frustum, DeltaTracker deltaTracker, LevelRenderState state, CallbackInfo ci) {
        HookGuard.run("LevelExtractorEntityCullMixin.extractVisibleEntities", () -> LevelExtractorEntityCullHook.extractVisibleEntities(camera.position().x, camera.position().y, camera.position().z));
    }

    @Inject(method = "isEntityVisible(Lnet/minecraft/world/entity/Entity;Lnet/minecraft/client/renderer/culling/Frustum;DDD)Z", at = @At("RETURN"), cancellable = true)
    private void ostrel$isEntityVisible(Entity entity, Frustum frustum, double camX, double camY, double camZ, CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("LevelExtractorEntityCullMixin.isEntityVisible", () -> cir.setReturnValue(LevelExtractorEntityCullHook.isEntityVisible(entity.getId(), cir.getReturnValue())));
    }
}

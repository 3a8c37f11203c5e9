package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.CameraHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.world.phys.Vec3;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/**
 * Freecam takes over the camera: once the game has aligned the camera with its entity for the frame, a
 * running freecam advances and puts the camera at its own position and rotation instead.
 */
@Mixin(targets = "net.minecraft.client.Camera")
public abstract class CameraFreecamMixin {
    @Inject(method = "alignWithEntity(F)V", at = @At("RETURN"))
    private void ostrel$alignWithEntity(float partialTick, CallbackInfo ci) {
        HookGuard.run("CameraFreecamMixin.alignWithEntity", () -> {
            if (!CameraHook.alignWithEntity()) {
                return;
            }
            double[] pose = CameraHook.freecamPose();
            CameraPoseInvoker camera = (CameraPoseInvoker) this;
            camera.ostrel$setPosition(new Vec3(pose[0], pose[1], pose[2]));
            camera.ostrel$setRotation((float) pose[3], (float) pose[4]);
        });
    }
}

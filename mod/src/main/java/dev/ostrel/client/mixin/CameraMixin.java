package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.CameraHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Zoom changes the field of view. */
@Mixin(targets = "net.minecraft.client.Camera")
public abstract class CameraMixin {
    @Inject(method = "calculateFov(F)F", at = @At("RETURN"), cancellable = true)
    private void ostrel$calculateFov(CallbackInfoReturnable<Float> cir) {
        HookGuard.run("CameraMixin.calculateFov", () -> cir.setReturnValue((float) CameraHook.calculateFov(cir.getReturnValue())));
    }
}

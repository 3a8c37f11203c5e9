package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.CameraHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Zoom changes the field of view; freecam takes over the camera. */
@Mixin(targets = "net.minecraft.client.Camera")
public abstract class CameraMixin {
    private static final String ostrel$HOOK = "CameraMixin";

    @Inject(method = "calculateFov", at = @At("RETURN"), cancellable = true)
    private void ostrel$calculateFov(CallbackInfoReturnable<Float> cir) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                cir.setReturnValue((float) CameraHook.calculateFov(cir.getReturnValue()));
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "alignWithEntity", at = @At("RETURN"))
    private void ostrel$alignWithEntity(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GpuSurfacePresentHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Times the presentation while the present timer is on. */
@Mixin(targets = "com.mojang.blaze3d.systems.GpuSurface")
public abstract class GpuSurfacePresentMixin {
    private static final String ostrel$HOOK = "GpuSurfacePresentMixin";

    @Inject(method = "present", at = @At("HEAD"))
    private void ostrel$presentStart(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                GpuSurfacePresentHook.presentStart();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "present", at = @At("RETURN"))
    private void ostrel$presentReturn(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                GpuSurfacePresentHook.presentReturn();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

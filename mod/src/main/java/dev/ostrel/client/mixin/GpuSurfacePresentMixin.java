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
    @Inject(method = "present", at = @At("HEAD"))
    private void ostrel$presentStart(CallbackInfo ci) {
        HookGuard.run("GpuSurfacePresentMixin.presentStart", () -> GpuSurfacePresentHook.presentStart());
    }

    @Inject(method = "present", at = @At("RETURN"))
    private void ostrel$presentReturn(CallbackInfo ci) {
        HookGuard.run("GpuSurfacePresentMixin.presentReturn", () -> GpuSurfacePresentHook.presentReturn());
    }
}

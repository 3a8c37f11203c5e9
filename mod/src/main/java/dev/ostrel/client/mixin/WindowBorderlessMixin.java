package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.WindowBorderlessHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Borderless fullscreen on Windows. */
@Mixin(targets = "com.mojang.blaze3d.platform.Window")
public abstract class WindowBorderlessMixin {
    @Inject(method = "setMode()V", at = @At("HEAD"), cancellable = true)
    private void ostrel$setMode(CallbackInfo ci) {
        HookGuard.run("WindowBorderlessMixin.setMode", () -> {
            if (WindowBorderlessHook.setMode()) {
                ci.cancel();
            }
        });
    }

    @Inject(method = "isSoftScreen", at = @At("HEAD"), cancellable = true)
    private void ostrel$isSoftScreen(CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("WindowBorderlessMixin.isSoftScreen", () -> {
            if (WindowBorderlessHook.isSoftScreen()) {
                cir.setReturnValue(true);
            }
        });
    }
}

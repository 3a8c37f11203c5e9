package dev.ostrel.client.mixin;

import com.mojang.blaze3d.platform.Window;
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
    private static final String ostrel$HOOK = "WindowBorderlessMixin";

    @Inject(method = "setMode", at = @At("HEAD"), cancellable = true)
    private void ostrel$setMode(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                if (WindowBorderlessHook.setMode(((Window) (Object) this).isFullscreen())) {
                    ci.cancel();
                }
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "isSoftScreen", at = @At("HEAD"), cancellable = true)
    private void ostrel$isSoftScreen(CallbackInfoReturnable<Boolean> cir) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                if (WindowBorderlessHook.isSoftScreen()) {
                    cir.setReturnValue(true);
                }
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

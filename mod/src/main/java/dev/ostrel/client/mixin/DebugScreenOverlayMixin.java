package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.DebugScreenOverlayHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Hands every frame's duration to the HUD frame recorder. */
@Mixin(targets = "net.minecraft.client.gui.components.DebugScreenOverlay")
public abstract class DebugScreenOverlayMixin {
    private static final String ostrel$HOOK = "DebugScreenOverlayMixin";

    @Inject(method = "logFrameDuration", at = @At("HEAD"))
    private void ostrel$logFrameDuration(long frameNanos, CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                DebugScreenOverlayHook.logFrameDuration(frameNanos);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

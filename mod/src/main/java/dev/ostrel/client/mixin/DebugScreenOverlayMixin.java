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
    @Inject(method = "logFrameDuration", at = @At("HEAD"))
    private void ostrel$logFrameDuration(long frameNanos, CallbackInfo ci) {
        HookGuard.run("DebugScreenOverlayMixin.logFrameDuration", () -> DebugScreenOverlayHook.logFrameDuration(frameNanos));
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.DebugGizmoHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Chunk borders and block overlay lines. */
@Mixin(targets = "net.minecraft.client.renderer.debug.DebugRenderer")
public abstract class DebugGizmoMixin {
    @Inject(method = "emitGizmos", at = @At("TAIL"))
    private void ostrel$emitGizmos(CallbackInfo ci) {
        HookGuard.run("DebugGizmoMixin.emitGizmos", () -> DebugGizmoHook.emitGizmos(this));
    }
}

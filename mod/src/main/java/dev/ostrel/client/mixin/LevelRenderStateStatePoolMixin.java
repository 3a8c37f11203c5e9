package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LevelRenderStateStatePoolHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Hands the frame's entity render states back to the pool. */
@Mixin(targets = "net.minecraft.client.renderer.state.level.LevelRenderState")
public abstract class LevelRenderStateStatePoolMixin {
    @Inject(method = "reset", at = @At("HEAD"))
    private void ostrel$reset(CallbackInfo ci) {
        HookGuard.run("LevelRenderStateStatePoolMixin.reset", () -> LevelRenderStateStatePoolHook.reset());
    }
}

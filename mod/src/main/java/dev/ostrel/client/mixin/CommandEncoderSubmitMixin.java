package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.CommandEncoderSubmitHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Times the command submission while the present timer is on. */
@Mixin(targets = "com.mojang.blaze3d.systems.CommandEncoder")
public abstract class CommandEncoderSubmitMixin {
    @Inject(method = "submit", at = @At("HEAD"))
    private void ostrel$submitStart(CallbackInfo ci) {
        HookGuard.run("CommandEncoderSubmitMixin.submitStart", () -> CommandEncoderSubmitHook.submitStart());
    }

    @Inject(method = "submit", at = @At("RETURN"))
    private void ostrel$submitReturn(CallbackInfo ci) {
        HookGuard.run("CommandEncoderSubmitMixin.submitReturn", () -> CommandEncoderSubmitHook.submitReturn());
    }
}

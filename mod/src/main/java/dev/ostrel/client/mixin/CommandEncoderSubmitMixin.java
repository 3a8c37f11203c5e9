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
    private static final String ostrel$HOOK = "CommandEncoderSubmitMixin";

    @Inject(method = "submit", at = @At("HEAD"))
    private void ostrel$submitStart(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                CommandEncoderSubmitHook.submitStart();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "submit", at = @At("RETURN"))
    private void ostrel$submitReturn(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                CommandEncoderSubmitHook.submitReturn();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

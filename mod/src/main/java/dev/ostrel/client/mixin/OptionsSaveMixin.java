package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.OptionsSaveHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Keeps the boosted fullbright gamma out of the saved options. */
@Mixin(targets = "net.minecraft.client.Options")
public abstract class OptionsSaveMixin {
    private static final String ostrel$HOOK = "OptionsSaveMixin";

    @Inject(method = "save", at = @At("HEAD"))
    private void ostrel$saveStart(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                OptionsSaveHook.saveStart();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "save", at = @At("RETURN"))
    private void ostrel$saveReturn(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                OptionsSaveHook.saveReturn();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

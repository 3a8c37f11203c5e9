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
    @Inject(method = "save", at = @At("HEAD"))
    private void ostrel$saveStart(CallbackInfo ci) {
        HookGuard.run("OptionsSaveMixin.saveStart", () -> OptionsSaveHook.saveStart());
    }

    @Inject(method = "save", at = @At("RETURN"))
    private void ostrel$saveReturn(CallbackInfo ci) {
        HookGuard.run("OptionsSaveMixin.saveReturn", () -> OptionsSaveHook.saveReturn());
    }
}

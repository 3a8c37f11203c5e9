package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.HudExtractEditorSpoofHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Begins and ends the HUD editor's preview pass. */
@Mixin(targets = "net.minecraft.client.gui.Hud")
public abstract class HudExtractEditorSpoofMixin {
    @Inject(method = "extractRenderState", at = @At("HEAD"))
    private void ostrel$extractStart(CallbackInfo ci) {
        HookGuard.run("HudExtractEditorSpoofMixin.extractStart", () -> HudExtractEditorSpoofHook.extractStart());
    }

    @Inject(method = "extractRenderState", at = @At("RETURN"))
    private void ostrel$extractReturn(CallbackInfo ci) {
        HookGuard.run("HudExtractEditorSpoofMixin.extractReturn", () -> HudExtractEditorSpoofHook.extractReturn());
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GuiExtractEditorSpoofHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Begins and ends the HUD editor's preview pass. */
@Mixin(targets = "net.minecraft.client.gui.Gui")
public abstract class GuiExtractEditorSpoofMixin {
    @Inject(method = "extractRenderState(Lnet/minecraft/client/gui/GuiGraphicsExtractor;Lnet/minecraft/client/DeltaTracker;)V", at = @At("HEAD"))
    private void ostrel$extractStart(CallbackInfo ci) {
        HookGuard.run("GuiExtractEditorSpoofMixin.extractStart", () -> GuiExtractEditorSpoofHook.extractStart());
    }

    @Inject(method = "extractRenderState(Lnet/minecraft/client/gui/GuiGraphicsExtractor;Lnet/minecraft/client/DeltaTracker;)V", at = @At("RETURN"))
    private void ostrel$extractReturn(CallbackInfo ci) {
        HookGuard.run("GuiExtractEditorSpoofMixin.extractReturn", () -> GuiExtractEditorSpoofHook.extractReturn());
    }
}

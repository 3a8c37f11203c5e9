package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GuiExtractCompositorHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.client.gui.render.state.GuiRenderState;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.ModifyArg;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Decides capture or cached HUD frame and adds the composited HUD. */
@Mixin(targets = "net.minecraft.client.gui.Gui")
public abstract class GuiExtractCompositorMixin {
    @Inject(method = "extractRenderState(Lnet/minecraft/client/DeltaTracker;ZZ)V", at = @At("HEAD"), cancellable = true)
    private void ostrel$extractStart(CallbackInfo ci) {
        HookGuard.run("GuiExtractCompositorMixin.extractStart", () -> {
            if (GuiExtractCompositorHook.extractStart()) {
                ci.cancel();
            }
        });
    }

    @Inject(method = "extractRenderState(Lnet/minecraft/client/DeltaTracker;ZZ)V", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/gui/render/state/GuiRenderState;reset()V", shift = At.Shift.AFTER))
    private void ostrel$afterReset(CallbackInfo ci) {
        HookGuard.run("GuiExtractCompositorMixin.afterReset", () -> GuiExtractCompositorHook.afterReset());
    }

    @ModifyArg(method = "extractRenderState(Lnet/minecraft/client/DeltaTracker;ZZ)V", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/gui/GuiGraphicsExtractor;<init>(Lnet/minecraft/client/Minecraft;Lnet/minecraft/client/gui/render/state/GuiRenderState;)V"), index = 1)
    private GuiRenderState ostrel$graphicsState(GuiRenderState state) {
        return HookGuard.value("GuiExtractCompositorMixin.graphicsState", state, () -> GuiExtractCompositorHook.graphicsState(state));
    }
}

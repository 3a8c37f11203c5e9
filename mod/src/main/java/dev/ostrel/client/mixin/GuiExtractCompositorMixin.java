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
    private static final String ostrel$HOOK = "GuiExtractCompositorMixin";

    @Inject(method = "extractRenderState(Lnet/minecraft/client/DeltaTracker;ZZ)V", at = @At("HEAD"), cancellable = true)
    private void ostrel$extractStart(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                if (GuiExtractCompositorHook.extractStart()) {
                    ci.cancel();
                }
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "extractRenderState(Lnet/minecraft/client/DeltaTracker;ZZ)V", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/gui/render/state/GuiRenderState;reset()V", shift = At.Shift.AFTER))
    private void ostrel$afterReset(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                GuiExtractCompositorHook.afterReset();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @ModifyArg(method = "extractRenderState(Lnet/minecraft/client/DeltaTracker;ZZ)V", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/gui/GuiGraphicsExtractor;<init>(Lnet/minecraft/client/Minecraft;Lnet/minecraft/client/gui/render/state/GuiRenderState;)V"), index = 1)
    private GuiRenderState ostrel$graphicsState(GuiRenderState state) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                return GuiExtractCompositorHook.graphicsState(state);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
        return state;
    }
}

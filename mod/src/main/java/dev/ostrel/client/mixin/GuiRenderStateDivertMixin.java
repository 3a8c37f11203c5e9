package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GuiRenderStateDivertHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.client.gui.render.state.GuiElementRenderState;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Diverts invert-blended elements to the live state during a capture. */
@Mixin(targets = "net.minecraft.client.gui.render.state.GuiRenderState")
public abstract class GuiRenderStateDivertMixin {
    @Inject(method = "addGuiElement", at = @At("HEAD"), cancellable = true)
    private void ostrel$addGuiElement(GuiElementRenderState element, CallbackInfo ci) {
        HookGuard.run("GuiRenderStateDivertMixin.addGuiElement", () -> {
            if (GuiRenderStateDivertHook.addGuiElement(element)) {
                ci.cancel();
            }
        });
    }
}

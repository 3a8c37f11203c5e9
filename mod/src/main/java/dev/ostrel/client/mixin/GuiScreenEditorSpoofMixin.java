package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.GuiScreenEditorSpoofHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Reports no open screen while the preview pass runs. */
@Mixin(targets = "net.minecraft.client.gui.Gui")
public abstract class GuiScreenEditorSpoofMixin {
    @Inject(method = "screen", at = @At("HEAD"), cancellable = true)
    private void ostrel$screen(CallbackInfoReturnable<Object> cir) {
        HookGuard.run("GuiScreenEditorSpoofMixin.screen", () -> {
            if (GuiScreenEditorSpoofHook.screen()) {
                cir.setReturnValue(null);
            }
        });
    }
}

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
    private static final String ostrel$HOOK = "HudExtractEditorSpoofMixin";

    @Inject(method = "extractRenderState", at = @At("HEAD"))
    private void ostrel$extractStart(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HudExtractEditorSpoofHook.extractStart();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "extractRenderState", at = @At("RETURN"))
    private void ostrel$extractReturn(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HudExtractEditorSpoofHook.extractReturn();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

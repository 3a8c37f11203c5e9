package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.HumanoidModelHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Applies the emote base pose. */
@Mixin(targets = "net.minecraft.client.model.HumanoidModel")
public abstract class HumanoidModelMixin {
    private static final String ostrel$HOOK = "HumanoidModelMixin";

    @Inject(method = "setupAnim", at = @At("TAIL"))
    private void ostrel$setupAnim(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HumanoidModelHook.setupAnim(this);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

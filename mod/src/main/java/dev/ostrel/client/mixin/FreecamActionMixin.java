package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.FreecamActionHook;
import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Attacks, use and pick do nothing while freecam is active. */
@Mixin(targets = "net.minecraft.client.Minecraft")
public abstract class FreecamActionMixin {
    private static final String ostrel$HOOK = "FreecamActionMixin";

    @Inject(method = "startAttack", at = @At("HEAD"), cancellable = true)
    private void ostrel$startAttack(CallbackInfoReturnable<Boolean> cir) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                if (FreecamActionHook.startAttack()) {
                    cir.setReturnValue(false);
                }
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "continueAttack", at = @At("HEAD"), cancellable = true)
    private void ostrel$continueAttack(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                if (FreecamActionHook.continueAttack()) {
                    ci.cancel();
                }
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "startUseItem", at = @At("HEAD"), cancellable = true)
    private void ostrel$startUseItem(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                if (FreecamActionHook.startUseItem()) {
                    ci.cancel();
                }
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "pickBlockOrEntity", at = @At("HEAD"), cancellable = true)
    private void ostrel$pickBlockOrEntity(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                if (FreecamActionHook.pickBlockOrEntity()) {
                    ci.cancel();
                }
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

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
    @Inject(method = "startAttack", at = @At("HEAD"), cancellable = true)
    private void ostrel$startAttack(CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("FreecamActionMixin.startAttack", () -> {
            if (FreecamActionHook.startAttack()) {
                cir.setReturnValue(false);
            }
        });
    }

    @Inject(method = "continueAttack", at = @At("HEAD"), cancellable = true)
    private void ostrel$continueAttack(CallbackInfo ci) {
        HookGuard.run("FreecamActionMixin.continueAttack", () -> {
            if (FreecamActionHook.continueAttack()) {
                ci.cancel();
            }
        });
    }

    @Inject(method = "startUseItem", at = @At("HEAD"), cancellable = true)
    private void ostrel$startUseItem(CallbackInfo ci) {
        HookGuard.run("FreecamActionMixin.startUseItem", () -> {
            if (FreecamActionHook.startUseItem()) {
                ci.cancel();
            }
        });
    }

    @Inject(method = "pickBlockOrEntity", at = @At("HEAD"), cancellable = true)
    private void ostrel$pickBlockOrEntity(CallbackInfo ci) {
        HookGuard.run("FreecamActionMixin.pickBlockOrEntity", () -> {
            if (FreecamActionHook.pickBlockOrEntity()) {
                ci.cancel();
            }
        });
    }
}

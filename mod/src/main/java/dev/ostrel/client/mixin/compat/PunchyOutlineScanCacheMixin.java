package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Answers the outline-pack test from the cache. */
@Mixin(targets = "net.minecraft.client.renderer.item.ItemModelResolver", priority = 1100)
public abstract class PunchyOutlineScanCacheMixin {
    private static final String ostrel$HOOK = "PunchyOutlineScanCacheMixin";

    @Inject(method = "isOutlinePackBypassActive", at = @At("HEAD"), cancellable = true)
    private void ostrel$isOutlinePackBypassActive(CallbackInfoReturnable<Boolean> cir) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "isOutlinePackBypassActive", at = @At("RETURN"))
    private void ostrel$isOutlinePackBypassActiveReturn(CallbackInfoReturnable<Boolean> cir) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

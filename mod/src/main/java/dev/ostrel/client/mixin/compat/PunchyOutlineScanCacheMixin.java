package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.PunchyOutlineScanCacheHook;
import java.util.Optional;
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
                Optional<Boolean> cached = PunchyOutlineScanCacheHook.isOutlinePackBypassActive(this);
                if (cached.isPresent()) {
                    cir.setReturnValue(cached.get());
                }
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "isOutlinePackBypassActive", at = @At("RETURN"))
    private void ostrel$isOutlinePackBypassActiveReturn(CallbackInfoReturnable<Boolean> cir) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                PunchyOutlineScanCacheHook.isOutlinePackBypassActiveReturn(this, cir.getReturnValue());
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

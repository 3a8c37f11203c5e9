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
    @Inject(method = "isOutlinePackBypassActive", at = @At("HEAD"), cancellable = true)
    private void ostrel$isOutlinePackBypassActive(CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("PunchyOutlineScanCacheMixin.isOutlinePackBypassActive", () -> {
            Optional<Boolean> cached = PunchyOutlineScanCacheHook.isOutlinePackBypassActive(this);
            if (cached.isPresent()) {
                cir.setReturnValue(cached.get());
            }
        });
    }

    @Inject(method = "isOutlinePackBypassActive", at = @At("RETURN"))
    private void ostrel$isOutlinePackBypassActiveReturn(CallbackInfoReturnable<Boolean> cir) {
        HookGuard.run("PunchyOutlineScanCacheMixin.isOutlinePackBypassActiveReturn", () -> PunchyOutlineScanCacheHook.isOutlinePackBypassActiveReturn(this, cir.getReturnValue()));
    }
}

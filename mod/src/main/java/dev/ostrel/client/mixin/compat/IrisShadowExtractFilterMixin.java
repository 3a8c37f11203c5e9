package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.IrisShadowExtractFilterHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Rejects entities outside the shadow box before the dispatcher test. */
@Mixin(targets = "net.irisshaders.iris.shadows.ShadowRenderer", priority = 1100)
public abstract class IrisShadowExtractFilterMixin {
    private static final String ostrel$HOOK = "IrisShadowExtractFilterMixin";

    @Inject(method = "extractVisibleEntities", at = @At("HEAD"))
    private void ostrel$extractVisibleEntities(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                IrisShadowExtractFilterHook.extractVisibleEntities();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "extractVisibleEntities", at = @At("HEAD"))
    private void ostrel$shouldRender(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

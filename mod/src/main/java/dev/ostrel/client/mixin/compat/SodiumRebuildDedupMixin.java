package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.SodiumRebuildDedupHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Parks far rebuild requests and releases due ones each frame. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.render.chunk.RenderSectionManager", priority = 1100)
public abstract class SodiumRebuildDedupMixin {
    private static final String ostrel$HOOK = "SodiumRebuildDedupMixin";

    @Inject(method = "scheduleRebuild", at = @At("HEAD"), cancellable = true)
    private void ostrel$scheduleRebuild(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "prepareRender", at = @At("HEAD"))
    private void ostrel$prepareRender(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "destroy", at = @At("HEAD"))
    private void ostrel$destroy(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                SodiumRebuildDedupHook.destroy();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.SodiumChunkChurnStatsHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Frame edge, blocking cull-wait and build-processing timing. */
@Mixin(targets = "net.caffeinemc.mods.sodium.client.render.chunk.RenderSectionManager", priority = 1100)
public abstract class SodiumChunkChurnStatsMixin {
    private static final String ostrel$HOOK = "SodiumChunkChurnStatsMixin";

    @Inject(method = "prepareRender", at = @At("HEAD"))
    private void ostrel$prepareRender(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                SodiumChunkChurnStatsHook.prepareRender();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "consumeCullTaskResults", at = @At("HEAD"))
    private void ostrel$consumeCullTaskResultsStart(boolean blocking, CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                SodiumChunkChurnStatsHook.consumeCullTaskResultsStart(blocking);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "consumeCullTaskResults", at = @At("RETURN"))
    private void ostrel$consumeCullTaskResultsReturn(boolean blocking, CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                SodiumChunkChurnStatsHook.consumeCullTaskResultsReturn(blocking);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "processChunkBuilds", at = @At("HEAD"))
    private void ostrel$processChunkBuildsStart(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                SodiumChunkChurnStatsHook.processChunkBuildsStart();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "processChunkBuilds", at = @At("RETURN"))
    private void ostrel$processChunkBuildsReturn(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                SodiumChunkChurnStatsHook.processChunkBuildsReturn();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

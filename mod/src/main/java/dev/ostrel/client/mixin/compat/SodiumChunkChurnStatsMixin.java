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
    @Inject(method = "prepareRender", at = @At("HEAD"))
    private void ostrel$prepareRender(CallbackInfo ci) {
        HookGuard.run("SodiumChunkChurnStatsMixin.prepareRender", () -> SodiumChunkChurnStatsHook.prepareRender());
    }

    @Inject(method = "consumeCullTaskResults", at = @At("HEAD"))
    private void ostrel$consumeCullTaskResultsStart(boolean blocking, CallbackInfo ci) {
        HookGuard.run("SodiumChunkChurnStatsMixin.consumeCullTaskResultsStart", () -> SodiumChunkChurnStatsHook.consumeCullTaskResultsStart(blocking));
    }

    @Inject(method = "consumeCullTaskResults", at = @At("RETURN"))
    private void ostrel$consumeCullTaskResultsReturn(boolean blocking, CallbackInfo ci) {
        HookGuard.run("SodiumChunkChurnStatsMixin.consumeCullTaskResultsReturn", () -> SodiumChunkChurnStatsHook.consumeCullTaskResultsReturn(blocking));
    }

    @Inject(method = "processChunkBuilds", at = @At("HEAD"))
    private void ostrel$processChunkBuildsStart(CallbackInfo ci) {
        HookGuard.run("SodiumChunkChurnStatsMixin.processChunkBuildsStart", () -> SodiumChunkChurnStatsHook.processChunkBuildsStart());
    }

    @Inject(method = "processChunkBuilds", at = @At("RETURN"))
    private void ostrel$processChunkBuildsReturn(CallbackInfo ci) {
        HookGuard.run("SodiumChunkChurnStatsMixin.processChunkBuildsReturn", () -> SodiumChunkChurnStatsHook.processChunkBuildsReturn());
    }
}

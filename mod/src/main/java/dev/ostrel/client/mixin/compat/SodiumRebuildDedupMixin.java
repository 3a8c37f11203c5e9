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
    @Inject(method = "scheduleRebuild", at = @At("HEAD"), cancellable = true)
    private void ostrel$scheduleRebuild(CallbackInfo ci) {
        HookGuard.unported("SodiumRebuildDedupMixin.scheduleRebuild");
    }

    @Inject(method = "prepareRender", at = @At("HEAD"))
    private void ostrel$prepareRender(CallbackInfo ci) {
        HookGuard.unported("SodiumRebuildDedupMixin.prepareRender");
    }

    @Inject(method = "destroy", at = @At("HEAD"))
    private void ostrel$destroy(CallbackInfo ci) {
        HookGuard.run("SodiumRebuildDedupMixin.destroy", () -> SodiumRebuildDedupHook.destroy());
    }
}

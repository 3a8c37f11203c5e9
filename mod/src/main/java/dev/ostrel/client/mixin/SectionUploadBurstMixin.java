package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.SectionUploadBurstHook;
import net.minecraft.client.renderer.UberGpuBuffer;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/** Defers staged uploads while a join burst is on. */
@Mixin(targets = "net.minecraft.client.renderer.chunk.SectionRenderDispatcher")
public abstract class SectionUploadBurstMixin {
    @Redirect(method = {"uploadTerrainBuffersToGpu", "uploadGlobalGeomBuffersToGPU"}, at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/UberGpuBuffer;uploadStagedAllocations()Z"))
    private boolean ostrel$uploadStagedAllocations(UberGpuBuffer buffer) {
        return HookGuard.call("SectionUploadBurstMixin.uploadStagedAllocations", game -> SectionUploadBurstHook.uploadStagedAllocations(true) && game.get(), () -> buffer.uploadStagedAllocations());
    }
}

package dev.ostrel.client.mixin;

import com.mojang.blaze3d.systems.CommandEncoder;
import com.mojang.blaze3d.systems.GpuDevice;
import com.mojang.blaze3d.vertex.StagingBuffer;
import com.mojang.blaze3d.vertex.UberGpuBuffer;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.SectionUploadBurstHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/**
 * Defers staged uploads while a join burst is on. 26.1 uploads the section buffers in
 * {@code uploadGlobalGeomBuffersToGPU} with a command encoder; 26.2 renamed the method
 * {@code uploadTerrainBuffersToGpu} and uploads through a staging buffer's uploader. Each game takes the
 * redirect of its own form and the other finds nothing.
 */
@Mixin(targets = "net.minecraft.client.renderer.chunk.SectionRenderDispatcher")
public abstract class SectionUploadBurstMixin {
    @Redirect(method = "uploadGlobalGeomBuffersToGPU", at = @At(value = "INVOKE", target = "Lcom/mojang/blaze3d/vertex/UberGpuBuffer;uploadStagedAllocations(Lcom/mojang/blaze3d/systems/GpuDevice;Lcom/mojang/blaze3d/systems/CommandEncoder;)Z"))
    private boolean ostrel$uploadStagedAllocations(UberGpuBuffer<?> buffer, GpuDevice device, CommandEncoder encoder) {
        return HookGuard.call("SectionUploadBurstMixin.uploadStagedAllocations", game -> SectionUploadBurstHook.uploadStagedAllocations(true) && game.get(), () -> buffer.uploadStagedAllocations(device, encoder));
    }

    @Redirect(method = "uploadTerrainBuffersToGpu", at = @At(value = "INVOKE", target = "Lcom/mojang/blaze3d/vertex/UberGpuBuffer;uploadStagedAllocations(Lcom/mojang/blaze3d/systems/GpuDevice;Lcom/mojang/blaze3d/vertex/StagingBuffer$Uploader;)Z"))
    private boolean ostrel$uploadStagedThroughUploader(UberGpuBuffer<?> buffer, GpuDevice device, StagingBuffer.Uploader uploader) {
        return HookGuard.call("SectionUploadBurstMixin.uploadStagedThroughUploader", game -> SectionUploadBurstHook.uploadStagedAllocations(true) && game.get(), () -> buffer.uploadStagedAllocations(device, uploader));
    }
}

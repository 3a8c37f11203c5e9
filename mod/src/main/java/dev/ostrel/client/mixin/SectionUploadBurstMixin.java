package dev.ostrel.client.mixin;

import com.mojang.blaze3d.systems.CommandEncoder;
import com.mojang.blaze3d.systems.GpuDevice;
import com.mojang.blaze3d.vertex.UberGpuBuffer;
import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.SectionUploadBurstHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/**
 * Defers staged uploads while a join burst is on. 26.1 uploads the section buffers in
 * {@code uploadGlobalGeomBuffersToGPU} with a command encoder; 26.2's form of the upload is shown by no
 * source that names its game version, so it is not taken there.
 */
@Mixin(targets = "net.minecraft.client.renderer.chunk.SectionRenderDispatcher")
public abstract class SectionUploadBurstMixin {
    @Redirect(method = "uploadGlobalGeomBuffersToGPU", at = @At(value = "INVOKE", target = "Lcom/mojang/blaze3d/vertex/UberGpuBuffer;uploadStagedAllocations(Lcom/mojang/blaze3d/systems/GpuDevice;Lcom/mojang/blaze3d/systems/CommandEncoder;)Z"))
    private boolean ostrel$uploadStagedAllocations(UberGpuBuffer<?> buffer, GpuDevice device, CommandEncoder encoder) {
        return HookGuard.call("SectionUploadBurstMixin.uploadStagedAllocations", game -> SectionUploadBurstHook.uploadStagedAllocations(true) && game.get(), () -> buffer.uploadStagedAllocations(device, encoder));
    }
}

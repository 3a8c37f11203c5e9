package dev.ostrel.client.mixin;

import java.util.Queue;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Accessor;
import org.spongepowered.asm.mixin.gen.Invoker;

/** The packet processor's queue, whether it was closed, and whether the caller runs on its thread. */
@Mixin(targets = "net.minecraft.network.PacketProcessor")
public interface PacketProcessorAccessor {
    @Accessor("packetsToBeHandled")
    Queue<?> ostrel$packetsToBeHandled();

    @Accessor("closed")
    boolean ostrel$closed();

    @Invoker("isSameThread")
    boolean ostrel$isSameThread();
}

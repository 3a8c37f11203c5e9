package dev.ostrel.client.mixin;

import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Invoker;

/** Runs one queued packet. */
@Mixin(targets = "net.minecraft.network.PacketProcessor$ListenerAndPacket")
public interface PacketProcessorListenerAndPacketInvoker {
    @Invoker("handle")
    void ostrel$handle();
}

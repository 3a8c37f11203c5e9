package dev.ostrel.client.mixin;

/** Handles one queued packet. */
public interface PacketProcessorListenerAndPacketInvoker {

    void ostrel$handle();
}

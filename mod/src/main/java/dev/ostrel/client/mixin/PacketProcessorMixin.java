package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.PacketProcessorHook;
import dev.ostrel.client.platform.Platform;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Budgeted packet drain, or timing of the game's own drain. */
@Mixin(targets = "net.minecraft.network.PacketProcessor")
public abstract class PacketProcessorMixin {
    @Inject(method = "processQueuedPackets()V", at = @At("HEAD"), cancellable = true)
    private void ostrel$processQueuedPackets(CallbackInfo ci) {
        PacketProcessorHook.GameQueue[] queue = new PacketProcessorHook.GameQueue[1];
        if (HookGuard.value("PacketProcessorMixin.processQueuedPackets", false, () -> {
            PacketProcessorAccessor processor = (PacketProcessorAccessor) this;
            queue[0] = new PacketProcessorHook.GameQueue(processor::ostrel$packetsToBeHandled, processor::ostrel$closed,
                    packet -> ((PacketProcessorListenerAndPacketInvoker) packet).ostrel$handle());
            return PacketProcessorHook.processQueuedPackets(queue[0], processor.ostrel$isSameThread(),
                    Platform.get().connections().worldLoaded());
        })) {
            ci.cancel();
        }
        if (queue[0] != null) {
            // a packet's own failure ends the drain and reaches the game's caller, as from the game's drain
            queue[0].rethrow();
        }
    }

    @Inject(method = "processQueuedPackets()V", at = @At("RETURN"))
    private void ostrel$processQueuedPacketsReturn(CallbackInfo ci) {
        HookGuard.run("PacketProcessorMixin.processQueuedPacketsReturn", () -> PacketProcessorHook.processQueuedPacketsReturn());
    }
}

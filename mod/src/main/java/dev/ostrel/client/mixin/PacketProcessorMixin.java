package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.PacketProcessorHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Budgeted packet drain, or timing of the game's own drain. */
@Mixin(targets = "net.minecraft.network.PacketProcessor")
public abstract class PacketProcessorMixin {
    @Inject(method = "processQueuedPackets", at = @At("HEAD"), cancellable = true)
    private void ostrel$processQueuedPackets(CallbackInfo ci) {
        HookGuard.unported("PacketProcessorMixin.processQueuedPackets");
    }

    @Inject(method = "processQueuedPackets", at = @At("RETURN"))
    private void ostrel$processQueuedPacketsReturn(CallbackInfo ci) {
        HookGuard.run("PacketProcessorMixin.processQueuedPacketsReturn", () -> PacketProcessorHook.processQueuedPacketsReturn());
    }
}

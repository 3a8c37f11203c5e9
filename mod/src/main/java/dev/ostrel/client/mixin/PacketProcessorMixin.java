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
    private static final String ostrel$HOOK = "PacketProcessorMixin";

    @Inject(method = "processQueuedPackets", at = @At("HEAD"), cancellable = true)
    private void ostrel$processQueuedPackets(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                HookGuard.unported(ostrel$HOOK);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }

    @Inject(method = "processQueuedPackets", at = @At("RETURN"))
    private void ostrel$processQueuedPacketsReturn(CallbackInfo ci) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                PacketProcessorHook.processQueuedPacketsReturn();
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.ClientPacketListenerHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.network.protocol.game.ClientboundSetTimePacket;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Feeds the server tick-rate tracker. */
@Mixin(targets = "net.minecraft.client.multiplayer.ClientPacketListener")
public abstract class ClientPacketListenerMixin {
    @Inject(method = "handleSetTime", at = @At("TAIL"))
    private void ostrel$handleSetTime(ClientboundSetTimePacket packet, CallbackInfo ci) {
        HookGuard.run("ClientPacketListenerMixin.handleSetTime", () -> ClientPacketListenerHook.handleSetTime(packet.gameTime()));
    }
}

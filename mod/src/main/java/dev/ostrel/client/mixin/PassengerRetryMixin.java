package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Parks a passengers packet whose vehicle is not yet known and replays it when it arrives. */
@Mixin(targets = "net.minecraft.client.multiplayer.ClientPacketListener")
public abstract class PassengerRetryMixin {
    @Inject(method = "handleSetEntityPassengersPacket", at = @At("HEAD"), cancellable = true)
    private void ostrel$setEntityPassengers(CallbackInfo ci) {
        HookGuard.unported("PassengerRetryMixin.setEntityPassengers");
    }

    @Inject(method = "handleAddEntity", at = @At("RETURN"))
    private void ostrel$addEntity(CallbackInfo ci) {
        HookGuard.unported("PassengerRetryMixin.addEntity");
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Empty key input while freecam is active. */
@Mixin(targets = "net.minecraft.client.player.KeyboardInput")
public abstract class KeyboardInputMixin {
    @Inject(method = "tick", at = @At("RETURN"))
    private void ostrel$tick(CallbackInfo ci) {
        HookGuard.unported("KeyboardInputMixin.tick");
    }
}

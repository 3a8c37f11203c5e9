package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.KeyboardInputHook;
import net.minecraft.world.entity.player.Input;
import net.minecraft.world.phys.Vec2;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Empty key input while freecam is active. */
@Mixin(targets = "net.minecraft.client.player.KeyboardInput")
public abstract class KeyboardInputMixin {
    @Inject(method = "tick()V", at = @At("RETURN"))
    private void ostrel$tick(CallbackInfo ci) {
        HookGuard.run("KeyboardInputMixin.tick", () -> {
            if (KeyboardInputHook.tick()) {
                ClientInputAccessor input = (ClientInputAccessor) this;
                input.ostrel$setKeyPresses(Input.EMPTY);
                input.ostrel$setMoveVector(new Vec2(0f, 0f));
            }
        });
    }
}

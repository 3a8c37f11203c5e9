package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.PlayerModelEmoteHook;
import net.minecraft.client.renderer.entity.state.AvatarRenderState;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Applies the emote pose last to the player's models (skin and armour) for their state. */
@Mixin(targets = "net.minecraft.client.model.player.PlayerModel", priority = 2000)
public abstract class PlayerModelEmoteMixin {
    @Inject(method = "setupAnim(Lnet/minecraft/client/renderer/entity/state/AvatarRenderState;)V", at = @At("TAIL"))
    private void ostrel$setupAnim(AvatarRenderState state, CallbackInfo ci) {
        HookGuard.run("PlayerModelEmoteMixin.setupAnim", () -> PlayerModelEmoteHook.setupAnim(this, state));
    }
}

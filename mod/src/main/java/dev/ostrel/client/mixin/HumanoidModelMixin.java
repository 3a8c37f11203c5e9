package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.HumanoidModelHook;
import net.minecraft.client.renderer.entity.state.HumanoidRenderState;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Applies the emote base pose to every humanoid model (the player's skin and armour among them) for its state. */
@Mixin(targets = "net.minecraft.client.model.HumanoidModel")
public abstract class HumanoidModelMixin {
    @Inject(method = "setupAnim(Lnet/minecraft/client/renderer/entity/state/HumanoidRenderState;)V", at = @At("TAIL"))
    private void ostrel$setupAnim(HumanoidRenderState state, CallbackInfo ci) {
        HookGuard.run("HumanoidModelMixin.setupAnim", () -> HumanoidModelHook.setupAnim(this, state));
    }
}

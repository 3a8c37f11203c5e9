package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.LivingEntityRendererHook;
import net.minecraft.client.Minecraft;
import net.minecraft.world.entity.Entity;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/** Shows the player's own name tag while the module is on. */
@Mixin(targets = "net.minecraft.client.renderer.entity.LivingEntityRenderer")
public abstract class LivingEntityRendererMixin {
    @Redirect(method = "shouldShowName", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/Minecraft;getCameraEntity()Lnet/minecraft/world/entity/Entity;"))
    private Entity ostrel$getCameraEntity(Minecraft client) {
        return HookGuard.call("LivingEntityRendererMixin.getCameraEntity", game -> LivingEntityRendererHook.getCameraEntity(game.get(), client.getCameraEntity() == client.player), () -> client.getCameraEntity());
    }
}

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
    private static final String ostrel$HOOK = "LivingEntityRendererMixin";

    @Redirect(method = "shouldShowName", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/Minecraft;getCameraEntity()Lnet/minecraft/world/entity/Entity;"))
    private Entity ostrel$getCameraEntity(Minecraft client) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                return LivingEntityRendererHook.getCameraEntity(client.getCameraEntity(), client.getCameraEntity() == client.player);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
        return client.getCameraEntity();
    }
}

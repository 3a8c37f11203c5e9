package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.EntityRendererHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.network.chat.Component;
import net.minecraft.world.entity.Entity;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Puts the product badge before a product user's name tag; the game's tag keeps its style. */
@Mixin(targets = "net.minecraft.client.renderer.entity.EntityRenderer")
public abstract class EntityRendererMixin {
    @Inject(method = "getNameTag(Lnet/minecraft/world/entity/Entity;)Lnet/minecraft/network/chat/Component;",
            at = @At("RETURN"), cancellable = true)
    private void ostrel$getNameTag(Entity entity, CallbackInfoReturnable<Component> cir) {
        HookGuard.run("EntityRendererMixin.getNameTag", () -> {
            Component tag = cir.getReturnValue();
            if (tag == null) {
                return;
            }
            String badge = EntityRendererHook.badgePrefix(entity.getUUID(), tag.getString());
            if (!badge.isEmpty()) {
                cir.setReturnValue(Component.literal(badge).append(tag));
            }
        });
    }
}

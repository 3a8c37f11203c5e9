package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.EntityRendererStatePoolHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.client.renderer.entity.EntityRenderer;
import net.minecraft.client.renderer.entity.state.EntityRenderState;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Redirect;

/** Entity render states come from the pool instead of a fresh allocation. */
@Mixin(targets = "net.minecraft.client.renderer.entity.EntityRenderer")
public abstract class EntityRendererStatePoolMixin {
    /** The class of this renderer's states, learnt from its first one: the pool hands out only those. */
    private Class<EntityRenderState> ostrel$stateType;

    @Redirect(method = "createRenderState(Lnet/minecraft/world/entity/Entity;F)Lnet/minecraft/client/renderer/entity/state/EntityRenderState;", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/entity/EntityRenderer;createRenderState()Lnet/minecraft/client/renderer/entity/state/EntityRenderState;"))
    @SuppressWarnings("unchecked")
    private EntityRenderState ostrel$createRenderState(EntityRenderer<?, ?> self) {
        return HookGuard.call("EntityRendererStatePoolMixin.createRenderState", () -> {
            if (ostrel$stateType == null) {
                EntityRenderState first = self.createRenderState();
                ostrel$stateType = (Class<EntityRenderState>) first.getClass();
                return first;
            }
            return EntityRendererStatePoolHook.createRenderState(ostrel$stateType, self::createRenderState);
        }, () -> self.createRenderState());
    }
}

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
    private static final String ostrel$HOOK = "EntityRendererStatePoolMixin";

    @Redirect(method = "createRenderState", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/entity/EntityRenderer;createRenderState()Lnet/minecraft/client/renderer/entity/state/EntityRenderState;"))
    private EntityRenderState ostrel$createRenderState(EntityRenderer self) {
        if (HookGuard.on(ostrel$HOOK)) {
            try {
                return EntityRendererStatePoolHook.createRenderState(EntityRenderState.class, self::createRenderState);
            } catch (Throwable t) {
                HookGuard.fail(ostrel$HOOK, t);
            }
        }
        return self.createRenderState();
    }
}

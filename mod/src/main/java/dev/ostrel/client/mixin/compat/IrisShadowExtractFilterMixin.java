package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.IrisShadowExtractFilterHook;
import dev.ostrel.client.fabric.GameRenderReads;
import net.minecraft.client.renderer.culling.Frustum;
import net.minecraft.client.renderer.entity.EntityRenderDispatcher;
import net.minecraft.world.entity.Entity;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.Redirect;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Rejects entities outside the shadow box before the dispatcher test. */
@Mixin(targets = "net.irisshaders.iris.shadows.ShadowRenderer", priority = 1100)
public abstract class IrisShadowExtractFilterMixin {
    private static final GameRenderReads.ShadowCaster ostrel$CASTER = new GameRenderReads.ShadowCaster();

    @Inject(method = "extractVisibleEntities", at = @At("HEAD"))
    private void ostrel$extractVisibleEntities(CallbackInfo ci) {
        HookGuard.run("IrisShadowExtractFilterMixin.extractVisibleEntities", () -> {
            double[] f = GameRenderReads.shadowPassFigures(this);
            if (f == null) {
                IrisShadowExtractFilterHook.extractVisibleEntities();
            } else {
                IrisShadowExtractFilterHook.extractVisibleEntities(f[0], f[1], f[2], (int) f[3]);
            }
        });
    }

    @Redirect(method = "extractVisibleEntities", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/renderer/entity/EntityRenderDispatcher;shouldRender(Lnet/minecraft/world/entity/Entity;Lnet/minecraft/client/renderer/culling/Frustum;DDD)Z"))
    private boolean ostrel$shouldRender(EntityRenderDispatcher dispatcher, Entity entity, Frustum frustum, double camX,
                                        double camY, double camZ) {
        return HookGuard.call("IrisShadowExtractFilterMixin.shouldRender", game -> {
            return IrisShadowExtractFilterHook.shouldRender(ostrel$CASTER.of(entity), camX, camY, camZ,
                    game::get);
        }, () -> dispatcher.shouldRender(entity, frustum, camX, camY, camZ));
    }
}

package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.IrisShadowCullScaleHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.ModifyArg;

/** Scales the shadow cull distance by the shadow governor's scale. */
@Mixin(targets = "net.irisshaders.iris.shadows.ShadowRenderer", priority = 1100)
public abstract class IrisShadowCullScaleMixin {
    @ModifyArg(method = "createShadowFrustum", at = @At(value = "INVOKE", target = "Lnet/irisshaders/iris/shadows/frustum/BoxCuller;<init>(D)V"))
    private double ostrel$cullDistance(double distance) {
        return HookGuard.value("IrisShadowCullScaleMixin.cullDistance", distance, () -> IrisShadowCullScaleHook.cullDistance(distance));
    }
}

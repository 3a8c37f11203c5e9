package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.IrisShadowFrustumHook;
import org.joml.Matrix4fc;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.ModifyVariable;

/** Depth-range remap of the shadow projection. */
@Mixin(targets = "net.irisshaders.iris.shadows.frustum.advanced.BaseClippingPlanes", priority = 1100)
public abstract class IrisShadowFrustumMixin {
    @ModifyVariable(method = "init", at = @At("HEAD"), argsOnly = true)
    private Matrix4fc ostrel$projection(Matrix4fc matrix) {
        return HookGuard.value("IrisShadowFrustumMixin.projection", matrix, () -> IrisShadowFrustumHook.projection(matrix));
    }
}

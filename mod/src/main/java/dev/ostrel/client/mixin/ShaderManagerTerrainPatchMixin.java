package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** Serves the derived multi-draw terrain shader source. */
@Mixin(targets = "net.minecraft.client.renderer.ShaderManager")
public abstract class ShaderManagerTerrainPatchMixin {
    @Inject(method = "getShader", at = @At("HEAD"), cancellable = true)
    private void ostrel$getShader(CallbackInfoReturnable<Object> cir) {
        HookGuard.unported("ShaderManagerTerrainPatchMixin.getShader");
    }
}

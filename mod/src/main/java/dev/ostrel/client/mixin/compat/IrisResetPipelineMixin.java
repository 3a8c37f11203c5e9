package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.compat.IrisResetPipelineHook;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Keeps the compiled pipelines across a dimension change. */
@Mixin(targets = "net.irisshaders.iris.pipeline.PipelineManager", priority = 1100)
public abstract class IrisResetPipelineMixin {
    @Inject(method = "destroyPipeline", at = @At("HEAD"), cancellable = true)
    private void ostrel$destroyPipeline(CallbackInfo ci) {
        HookGuard.run("IrisResetPipelineMixin.destroyPipeline", () -> {
            if (IrisResetPipelineHook.destroyPipeline(this)) {
                ci.cancel();
            }
        });
    }
}

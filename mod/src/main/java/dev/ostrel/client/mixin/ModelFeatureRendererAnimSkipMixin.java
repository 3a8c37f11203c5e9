package dev.ostrel.client.mixin;

import dev.ostrel.client.hook.HookGuard;
import dev.ostrel.client.hook.ModelFeatureRendererAnimSkipHook;
import dev.ostrel.client.fabric.GameRenderReads;
import net.minecraft.client.model.Model;
import net.minecraft.client.renderer.entity.state.EntityRenderState;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.Redirect;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Shadow-pass pose reuse. */
@Mixin(targets = "net.minecraft.client.renderer.feature.ModelFeatureRenderer")
public abstract class ModelFeatureRendererAnimSkipMixin {
    private static final GameRenderReads.ModelPose ostrel$POSE = new GameRenderReads.ModelPose();

    @Inject(method = "buildGroup", at = @At("HEAD"))
    private void ostrel$buildGroup(CallbackInfo ci) {
        HookGuard.run("ModelFeatureRendererAnimSkipMixin.buildGroup", () -> ModelFeatureRendererAnimSkipHook.buildGroup());
    }

    @Redirect(method = "prepareModel", at = @At(value = "INVOKE", target = "Lnet/minecraft/client/model/Model;setupAnim(Ljava/lang/Object;)V"))
    private void ostrel$setupAnim(Model<Object> model, Object state) {
        HookGuard.replace("ModelFeatureRendererAnimSkipMixin.setupAnim", game -> {
            if (state instanceof EntityRenderState s) {
                ModelFeatureRendererAnimSkipHook.setupAnim(ostrel$POSE.of(model), true, s.x, s.y, s.z,
                        game::run);
            } else {
                ModelFeatureRendererAnimSkipHook.setupAnim(ostrel$POSE.of(model), false, 0, 0, 0,
                        game::run);
            }
        }, () -> model.setupAnim(state));
    }
}

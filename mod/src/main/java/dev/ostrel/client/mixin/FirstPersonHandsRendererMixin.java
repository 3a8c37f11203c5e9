package dev.ostrel.client.mixin;

import com.mojang.blaze3d.vertex.PoseStack;
import dev.ostrel.client.hook.FirstPersonHandsRendererHook;
import dev.ostrel.client.hook.HookGuard;
import net.minecraft.world.entity.HumanoidArm;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.injection.At;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;

/** Low shield (game 26.3). */
@Mixin(targets = "net.minecraft.client.renderer.FirstPersonHandsAndItemsRenderer")
public abstract class FirstPersonHandsRendererMixin {
    @Inject(method = "applyItemArmTransform", at = @At("RETURN"))
    private void ostrel$applyItemArmTransform(PoseStack poseStack, HumanoidArm arm, float equipProgress, CallbackInfo ci) {
        HookGuard.run("FirstPersonHandsRendererMixin.applyItemArmTransform", () -> FirstPersonHandsRendererHook.applyItemArmTransform(poseStack, arm == HumanoidArm.RIGHT));
    }
}

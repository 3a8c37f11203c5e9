package dev.ostrel.client.mixin;

import dev.ostrel.client.api.cosmetics.AvatarPoseCarrier;
import dev.ostrel.client.hook.AvatarRenderStateHook;
import org.spongepowered.asm.mixin.Mixin;

/** Adds the parent-pose buffer of 63 floats and its written flag to player render states. */
@Mixin(targets = "net.minecraft.client.renderer.entity.state.AvatarRenderState")
public abstract class AvatarRenderStateMixin implements AvatarPoseCarrier {
    private float[] ostrel$poseBuffer;
    private boolean ostrel$poseWrittenFlag;

    @Override
    public float[] ostrel$pose() {
        if (ostrel$poseBuffer == null) {
            ostrel$poseBuffer = new float[AvatarRenderStateHook.POSE_FLOATS];
        }
        return ostrel$poseBuffer;
    }

    @Override
    public boolean ostrel$poseWritten() {
        return ostrel$poseWrittenFlag;
    }

    @Override
    public void ostrel$setPoseWritten(boolean value) {
        ostrel$poseWrittenFlag = value;
    }
}

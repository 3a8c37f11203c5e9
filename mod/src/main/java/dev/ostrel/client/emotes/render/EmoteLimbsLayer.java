package dev.ostrel.client.emotes.render;

import dev.ostrel.client.emotes.anim.EmotePose;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteRenderState;
import dev.ostrel.client.emotes.mesh.SkinnedPlayerRenderer;
import dev.ostrel.client.platform.CustomGeometry;

/** The render layer of bendy emote limbs: draws the arms and legs the engine hid for a bending pose. */
public final class EmoteLimbsLayer {
    public static final String ID = "brunde:emote_limbs";

    private final EmoteEngine engine;
    private BendyLimbsModel wide, slim;
    private final EmotePose pose = new EmotePose();

    public EmoteLimbsLayer(EmoteEngine engine) {
        this.engine = engine;
    }

    public BendyLimbsModel model(boolean slimArms) {
        if (slimArms) {
            return slim == null ? slim = new BendyLimbsModel(true) : slim;
        }
        return wide == null ? wide = new BendyLimbsModel(false) : wide;
    }

    /** Returns the number of vertices drawn (0 when the layer draws nothing for this state). */
    public int submit(CustomGeometry.Pose stack, CustomGeometry.Collector collector, EmoteRenderState state,
            float[] modelPose) {
        if (state.invisible() || state.spectator() || state.skinTexture() == null) {
            return 0;
        }
        float w = engine.sample(state, pose);
        if (w <= 0.02f || !pose.hasBends()) {
            return 0;
        }
        float[] p = state.parentPose() != null ? state.parentPose() : modelPose;
        if (p == null) {
            return 0;
        }
        float[] bends = {pose.rArmBend * w, pose.lArmBend * w, pose.rLegBend * w, pose.lLegBend * w};
        boolean[] overlays = {state.showRightSleeve(), state.showLeftSleeve(), state.showRightPants(),
            state.showLeftPants()};
        return model(state.slim()).submit(stack, collector, SkinnedPlayerRenderer.defaultRenderType(state.skinTexture()),
                p, bends, overlays, state.light(), 655360, state.outlineColor());
    }
}

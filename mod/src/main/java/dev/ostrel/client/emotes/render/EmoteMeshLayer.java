package dev.ostrel.client.emotes.render;

import dev.ostrel.client.emotes.engine.EmoteAvatar;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteRenderState;
import dev.ostrel.client.emotes.mesh.CMesh;
import dev.ostrel.client.platform.CustomGeometry;

/** The render layer of clip emotes: the skinned mesh, props and particles of the state's avatar. */
public final class EmoteMeshLayer {
    public static final String ID = "brunde:emote_mesh";

    private final EmoteEngine engine;

    public EmoteMeshLayer(EmoteEngine engine) {
        this.engine = engine;
    }

    /** The camera for particles: right and up vectors and position, or null when no camera is ready. */
    public record Camera(double[] right, double[] up, double[] position) {}

    public static int layerMask(EmoteRenderState s) {
        return (s.showHat() ? CMesh.HAT : 0) | (s.showJacket() ? CMesh.JACKET : 0)
                | (s.showLeftSleeve() ? CMesh.LEFT_SLEEVE : 0) | (s.showRightSleeve() ? CMesh.RIGHT_SLEEVE : 0)
                | (s.showLeftPants() ? CMesh.LEFT_PANTS : 0) | (s.showRightPants() ? CMesh.RIGHT_PANTS : 0);
    }

    public void submit(CustomGeometry.Pose stack, CustomGeometry.Collector collector, EmoteRenderState state,
            Camera camera) {
        if (state.spectator()) {
            return;
        }
        EmoteAvatar a = engine.v2Avatar(state.entityId());
        if (a == null) {
            return;
        }
        if (!a.playing()) {
            if (!state.invisible()) {
                particles(a, collector, state, camera);
            }
            return;
        }
        a.evaluate(state.partialTick());
        if (!a.poseFinite()) {
            return;
        }
        if (state.invisible()) {
            return;
        }
        if (state.skinTexture() != null) {
            a.submitMesh(stack, collector, state.skinTexture(), state.slim(), state.light(), state.overlay(),
                    layerMask(state));
        }
        a.submitProps(stack, collector, state.light(), state.overlay());
        particles(a, collector, state, camera);
    }

    private static void particles(EmoteAvatar a, CustomGeometry.Collector collector, EmoteRenderState state,
            Camera camera) {
        if (camera != null) {
            a.submitParticles(collector, state.light(), state.partialTick(), camera.right(), camera.up(),
                    camera.position());
        }
    }
}

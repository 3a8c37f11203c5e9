package dev.ostrel.standin.game;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.VertexConsumer;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import net.minecraft.client.renderer.SubmitNodeCollector;
import net.minecraft.client.renderer.rendertype.RenderType;

/**
 * The stand-in's submit-node collector for one level frame: it keeps each custom-geometry submission with
 * its render type and the pose it was submitted under, and runs the submission's renderer into a vertex
 * recorder as the game runs it when the frame's features are drawn. The game's collector interface is
 * declared without members here (the mod finds the custom-geometry submission on the collector's class by
 * name and parameter types), so the submission and its geometry callback are this class's own.
 */
public final class StandinSubmitNodes implements SubmitNodeCollector {
    /** The geometry callback of a custom-geometry submission: writes vertices under the pose it is given. */
    @FunctionalInterface
    public interface GeometryRenderer {
        void render(PoseStack.Pose pose, VertexConsumer consumer);
    }

    /** One vertex as the renderer wrote it: the pose it named, position, colour, UV, overlay, light, normal. */
    public record Vertex(PoseStack.Pose pose, float x, float y, float z, int argb, float u, float v, int overlay,
            int light, float nx, float ny, float nz) {}

    /** One submission: its render type, the pose stack's pose at submission, and its vertices. */
    public record Submission(String renderType, PoseStack.Pose pose, List<Vertex> vertices) {}

    private final List<Submission> submissions = new ArrayList<>();
    private final PoseStack.Pose framePose;

    StandinSubmitNodes(PoseStack.Pose framePose) {
        this.framePose = framePose;
    }

    public void submitCustomGeometry(PoseStack poseStack, RenderType renderType, GeometryRenderer renderer) {
        Recorder r = new Recorder();
        renderer.render(framePose, r);
        r.end();
        submissions.add(new Submission(String.valueOf(renderType), framePose, Collections.unmodifiableList(r.done)));
    }

    public List<Submission> submissions() {
        return Collections.unmodifiableList(submissions);
    }

    /** A vertex consumer that keeps what each vertex was given, a vertex ending where the next begins. */
    private static final class Recorder implements VertexConsumer {
        final List<Vertex> done = new ArrayList<>();
        private boolean open;
        private PoseStack.Pose pose;
        private float x, y, z, u, v, nx, ny, nz;
        private int argb, overlay, light;

        @Override
        public VertexConsumer addVertex(PoseStack.Pose pose, float x, float y, float z) {
            end();
            open = true;
            this.pose = pose;
            this.x = x;
            this.y = y;
            this.z = z;
            argb = -1;
            overlay = 0;
            light = 0;
            u = v = nx = ny = nz = 0;
            return this;
        }

        void end() {
            if (open) {
                done.add(new Vertex(pose, x, y, z, argb, u, v, overlay, light, nx, ny, nz));
                open = false;
            }
        }

        @Override
        public VertexConsumer setColor(int argb) {
            this.argb = argb;
            return this;
        }

        @Override
        public VertexConsumer setUv(float u, float v) {
            this.u = u;
            this.v = v;
            return this;
        }

        @Override
        public VertexConsumer setOverlay(int overlay) {
            this.overlay = overlay;
            return this;
        }

        @Override
        public VertexConsumer setLight(int light) {
            this.light = light;
            return this;
        }

        @Override
        public VertexConsumer setNormal(float x, float y, float z) {
            nx = x;
            ny = y;
            nz = z;
            return this;
        }
    }
}

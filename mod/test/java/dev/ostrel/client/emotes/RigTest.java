package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.emotes.rig.EmoteWorldFrame;
import dev.ostrel.client.emotes.rig.Rig;
import dev.ostrel.client.emotes.rig.RigMatrices;
import dev.ostrel.client.emotes.rig.RigPose;
import dev.ostrel.client.emotes.rig.RigVanillaPose;
import org.junit.jupiter.api.Test;

class RigTest {
    static float[] toVanilla(RigPose pose) {
        RigMatrices m = new RigMatrices();
        m.update(pose);
        float[] out = new float[63];
        RigVanillaPose.toVanilla(m, out);
        return out;
    }

    @Test
    void restPoseGivesTheDefaultModelPivots() {
        float[] s = toVanilla(new RigPose());
        float[][] expected = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-5, 2, 0}, {5, 2, 0}, {-1.9f, 12, 0}, {1.9f, 12, 0}};
        for (int p = 0; p < 7; p++) {
            for (int k = 0; k < 3; k++) {
                assertEquals(expected[p][k], s[p * 9 + k], 1e-5, "part " + p + " axis " + k);
                assertEquals(0, s[p * 9 + 3 + k], 1e-6, "rotation");
                assertEquals(1, s[p * 9 + 6 + k], 1e-6, "scale");
            }
        }
    }

    @Test
    void rigToModelToRigRoundTrips() {
        RigPose pose = new RigPose();
        float[][] bones = {{Rig.BODY, 0.3f, -0.2f, 0.1f}, {Rig.HEAD, -0.4f, 0.5f, 0.05f}, {Rig.RIGHT_ARM, -1.2f, 0.1f, 0.6f},
            {Rig.LEFT_ARM, 0.7f, -0.3f, -0.9f}, {Rig.RIGHT_LEG, -0.8f, 0.2f, 0.1f}, {Rig.LEFT_LEG, 0.4f, -0.1f, -0.2f}};
        for (float[] b : bones) {
            int i = (int) b[0] * 3;
            pose.rot[i] = b[1];
            pose.rot[i + 1] = b[2];
            pose.rot[i + 2] = b[3];
            pose.loc[i] = b[1] * 2;
            pose.loc[i + 1] = b[2];
        }
        pose.scale[Rig.HEAD * 3 + 1] = 1.25f;
        float[] snapshot = toVanilla(pose);
        RigPose back = new RigPose();
        RigVanillaPose.fromVanilla(snapshot, back);
        for (float[] b : bones) {
            int i = (int) b[0] * 3;
            for (int k = 0; k < 3; k++) {
                assertEquals(pose.rot[i + k], back.rot[i + k], 1e-4, Rig.name((int) b[0]) + " rotation " + k);
                assertEquals(pose.loc[i + k], back.loc[i + k], 1e-3, Rig.name((int) b[0]) + " location " + k);
                assertEquals(pose.scale[i + k], back.scale[i + k], 1e-4, Rig.name((int) b[0]) + " scale " + k);
            }
        }
    }

    @Test
    void bodyTurnCarriesTheHeadAndComesBackAsAZeroHeadLocal() {
        RigPose pose = new RigPose();
        pose.rot[Rig.BODY * 3 + 1] = (float) (Math.PI / 2);
        float[] s = toVanilla(pose);
        assertEquals(Math.PI / 2, Math.abs(s[RigVanillaPose.HEAD * 9 + 4]), 1e-5, "the head turns with the body");
        RigPose back = new RigPose();
        RigVanillaPose.fromVanilla(s, back);
        for (int k = 0; k < 3; k++) {
            assertEquals(0, back.rot[Rig.HEAD * 3 + k], 1e-5);
            assertEquals(0, back.loc[Rig.HEAD * 3 + k], 1e-4);
        }
        assertEquals(Math.PI / 2, back.rot[Rig.BODY * 3 + 1], 1e-5);
    }

    @Test
    void gimbalLockAndZeroScaleDecomposeSafely() {
        float[] out = new float[6];
        float[] m = new float[12];
        RigMatrices.rotationScale(0.3f, (float) (Math.PI / 2), 0.2f, 1, 1, 1, m, 0);
        RigVanillaPose.decompose(new float[] {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]}, out);
        assertEquals(0, out[2], 0, "gimbal lock: z-rotation 0");
        assertEquals(Math.PI / 2, Math.abs(out[1]), 1e-3);

        RigMatrices.rotationScale(0.3f, 0.2f, 0.1f, 1, 0, 1, m, 0);
        RigVanillaPose.decompose(new float[] {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]}, out);
        for (float v : out) {
            assertTrue(Float.isFinite(v));
        }
        assertEquals(0, out[4], 0);
    }

    @Test
    void worldFrameRoundTrips() {
        double[] w = new double[3], s = new double[3];
        EmoteWorldFrame.stackToWorld(0.3, 0.8, -0.2, 10, 64, -5, 37, w);
        EmoteWorldFrame.worldToStack(w[0], w[1], w[2], 10, 64, -5, 37, s);
        assertEquals(0.3, s[0], 1e-9);
        assertEquals(0.8, s[1], 1e-9);
        assertEquals(-0.2, s[2], 1e-9);
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.api.cosmetics.AvatarPoseCarrier;

/** Adds the parent-pose buffer of 63 floats and its written flag to player render states. */
public final class AvatarRenderStateHook {
    private AvatarRenderStateHook() {}

    public static final int POSE_FLOATS = 63;

    /** The added fields, as one carrier per render state. */
    public static final class Carrier implements AvatarPoseCarrier {
        private float[] pose;
        private boolean written;

        @Override
        public float[] ostrel$pose() {
            if (pose == null) {
                pose = new float[POSE_FLOATS];
            }
            return pose;
        }

        @Override
        public boolean ostrel$poseWritten() {
            return written;
        }

        @Override
        public void ostrel$setPoseWritten(boolean value) {
            written = value;
        }
    }
}

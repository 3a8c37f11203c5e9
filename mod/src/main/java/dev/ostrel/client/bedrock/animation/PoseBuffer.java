package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.bedrock.geometry.BonePose;

/** One pose per model bone, indexed like the model's bone list. */
public final class PoseBuffer {
    private final BonePose[] poses;

    public PoseBuffer(int bones) {
        poses = new BonePose[bones];
        for (int i = 0; i < bones; i++) {
            poses[i] = new BonePose();
        }
    }

    public int size() {
        return poses.length;
    }

    public BonePose get(int bone) {
        return poses[bone];
    }

    public void reset() {
        for (BonePose p : poses) {
            p.reset();
        }
    }

    public void copyFrom(PoseBuffer o) {
        for (int i = 0; i < poses.length; i++) {
            poses[i].set(o.poses[i]);
        }
    }

    /** this = a + (b - a) * t per value. */
    public void lerp(PoseBuffer a, PoseBuffer b, float t) {
        for (int i = 0; i < poses.length; i++) {
            poses[i].lerp(a.poses[i], b.poses[i], t);
        }
    }

    /** Adds o with a weight: rotation and position weighted, scale multiplied by 1 + (s - 1) * w. */
    public void addWeighted(PoseBuffer o, float w) {
        if (w == 0) {
            return;
        }
        for (int i = 0; i < poses.length; i++) {
            BonePose t = poses[i];
            BonePose s = o.poses[i];
            t.rotX += s.rotX * w;
            t.rotY += s.rotY * w;
            t.rotZ += s.rotZ * w;
            t.posX += s.posX * w;
            t.posY += s.posY * w;
            t.posZ += s.posZ * w;
            t.scaleX *= 1 + (s.scaleX - 1) * w;
            t.scaleY *= 1 + (s.scaleY - 1) * w;
            t.scaleZ *= 1 + (s.scaleZ - 1) * w;
        }
    }
}

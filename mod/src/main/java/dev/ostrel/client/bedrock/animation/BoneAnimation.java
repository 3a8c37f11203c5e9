package dev.ostrel.client.bedrock.animation;

/** The channels one animation gives one bone; at least one is present. */
public record BoneAnimation(String bone, AnimChannel rotation, AnimChannel position, AnimChannel scale) {
    public double lastKeyTime() {
        double t = 0;
        for (AnimChannel c : new AnimChannel[] {rotation, position, scale}) {
            if (c != null) {
                t = Math.max(t, c.lastKeyTime());
            }
        }
        return t;
    }
}

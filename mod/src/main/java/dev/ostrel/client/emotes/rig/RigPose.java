package dev.ostrel.client.emotes.rig;

/** Per rig bone a location offset, a rotation (radians, x applied first), a scale and a visible flag. */
public final class RigPose {
    public final float[] loc = new float[Rig.BONES * 3];
    public final float[] rot = new float[Rig.BONES * 3];
    public final float[] scale = new float[Rig.BONES * 3];
    public final boolean[] visible = new boolean[Rig.BONES];

    public RigPose() {
        reset();
    }

    /** Location 0, rotation 0, scale 1; body bones shown, prop and ground bones hidden. */
    public void reset() {
        java.util.Arrays.fill(loc, 0);
        java.util.Arrays.fill(rot, 0);
        java.util.Arrays.fill(scale, 1);
        for (int b = 0; b < Rig.BONES; b++) {
            visible[b] = Rig.isBody(b);
        }
    }

    public void set(RigPose o) {
        System.arraycopy(o.loc, 0, loc, 0, loc.length);
        System.arraycopy(o.rot, 0, rot, 0, rot.length);
        System.arraycopy(o.scale, 0, scale, 0, scale.length);
        System.arraycopy(o.visible, 0, visible, 0, visible.length);
    }

    /** A linear blend; visible flags come from a below t 0.5, else from b. */
    public void lerp(RigPose a, RigPose b, float t) {
        for (int i = 0; i < loc.length; i++) {
            loc[i] = a.loc[i] + (b.loc[i] - a.loc[i]) * t;
            rot[i] = a.rot[i] + (b.rot[i] - a.rot[i]) * t;
            scale[i] = a.scale[i] + (b.scale[i] - a.scale[i]) * t;
        }
        System.arraycopy(t < 0.5f ? a.visible : b.visible, 0, visible, 0, visible.length);
    }
}

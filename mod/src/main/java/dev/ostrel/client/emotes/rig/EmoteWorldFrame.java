package dev.ostrel.client.emotes.rig;

/** Rig points to the player's pose stack and to the world, for props and particles on bones. */
public final class EmoteWorldFrame {
    private EmoteWorldFrame() {}

    public static final double SCALE = 0.9375, LIFT = 1.501;

    public static void rigToStack(float x, float y, float z, double[] out) {
        out[0] = x / 16.0;
        out[1] = (24 - y) / 16.0;
        out[2] = z / 16.0;
    }

    public static void stackToWorld(double sx, double sy, double sz, double px, double py, double pz, float bodyYaw,
            double[] out) {
        double a = Math.toRadians(180 - bodyYaw);
        double lx = -SCALE * sx, ly = -SCALE * (sy - LIFT), lz = SCALE * sz;
        out[0] = px + lx * Math.cos(a) + lz * Math.sin(a);
        out[1] = py + ly;
        out[2] = pz - lx * Math.sin(a) + lz * Math.cos(a);
    }

    public static void worldToStack(double wx, double wy, double wz, double px, double py, double pz, float bodyYaw,
            double[] out) {
        double a = Math.toRadians(180 - bodyYaw);
        double dx = wx - px, dy = wy - py, dz = wz - pz;
        double rx = dx * Math.cos(a) - dz * Math.sin(a);
        double rz = dx * Math.sin(a) + dz * Math.cos(a);
        out[0] = -rx / SCALE;
        out[1] = -dy / SCALE + LIFT;
        out[2] = rz / SCALE;
    }
}

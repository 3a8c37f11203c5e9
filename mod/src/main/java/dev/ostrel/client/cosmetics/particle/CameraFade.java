package dev.ostrel.client.cosmetics.particle;

/** Fades particles that come close to the camera: full from 2 blocks out, gone within √0.5 blocks. */
public final class CameraFade {
    private CameraFade() {}

    /** The factor for a particle at (x, y, z); camera null when none is known. */
    public static double factor(double[] camera, double x, double y, double z) {
        if (camera == null) {
            return 1;
        }
        double dx = x - camera[0], dy = y - camera[1], dz = z - camera[2];
        double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 >= 4) {
            return 1;
        }
        if (d2 <= 0.5) {
            return 0;
        }
        double t = (d2 - 0.5) / 3.5;
        return t * t;
    }
}

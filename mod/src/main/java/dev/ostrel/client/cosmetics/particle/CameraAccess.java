package dev.ostrel.client.cosmetics.particle;

import java.util.Optional;

/**
 * The main camera's world position and its left and up directions, as the game integration reports them each
 * frame; no position (and the unturned basis) until then.
 */
public final class CameraAccess {
    private CameraAccess() {}

    private static volatile double[] position;

    public static void set(double x, double y, double z) {
        position = new double[] {x, y, z};
    }

    private static volatile double[] basis = {-1, 0, 0, 0, 1, 0};

    /** The camera's rotation as the directions (-1, 0, 0) and (0, 1, 0) turned by it: its left and up. */
    public static void setBasis(double leftX, double leftY, double leftZ, double upX, double upY, double upZ) {
        basis = new double[] {leftX, leftY, leftZ, upX, upY, upZ};
    }

    /**
     * The camera's rotation as a unit quaternion (x, y, z, w), as the level frame gives it: sets the basis to
     * the left (-1, 0, 0) and up (0, 1, 0) directions turned by it. A rotation of no length leaves the basis.
     */
    public static void setRotation(double qx, double qy, double qz, double qw) {
        double n = Math.sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
        if (!(n > 0) || Double.isInfinite(n)) {
            return;
        }
        double[] q = {qx / n, qy / n, qz / n, qw / n};
        double[] left = turn(q, -1, 0, 0), up = turn(q, 0, 1, 0);
        setBasis(left[0], left[1], left[2], up[0], up[1], up[2]);
    }

    /** v turned by the unit quaternion q: v + 2w (u x v) + 2 u x (u x v), u the quaternion's vector part. */
    private static double[] turn(double[] q, double vx, double vy, double vz) {
        double ux = q[0], uy = q[1], uz = q[2], w = q[3];
        double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        double ccx = uy * cz - uz * cy, ccy = uz * cx - ux * cz, ccz = ux * cy - uy * cx;
        return new double[] {vx + 2 * (w * cx + ccx), vy + 2 * (w * cy + ccy), vz + 2 * (w * cz + ccz)};
    }

    public static double[] basis() {
        return basis.clone();
    }

    public static void clear() {
        position = null;
        basis = new double[] {-1, 0, 0, 0, 1, 0};
    }

    public static Optional<double[]> position() {
        return Optional.ofNullable(position);
    }
}

package dev.ostrel.client.cosmetics.particle;

import java.util.Optional;

/** The main camera's world position, as the game integration reports it each frame; none until then. */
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

package dev.ostrel.client.cosmetics.particle;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The camera's rotation as the level frame gives it, turned into the left and up the particle quads lie along. */
class CameraAccessTest {
    private static final double H = Math.sqrt(0.5);

    @AfterEach
    void forget() {
        CameraAccess.clear();
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({
            // name, quaternion x y z w, left x y z, up x y z
            "unturned: looking north, 0, 0, 0, 1, -1, 0, 0, 0, 1, 0",
            "half a turn: looking south, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0",
            "a quarter turn left: looking west, 0, 0.70710678, 0, 0.70710678, 0, 0, 1, 0, 1, 0",
            "the same turn twice as long: only the direction counts, 0, 2.82842712, 0, 2.82842712, 0, 0, 1, 0, 1, 0",
            "looking straight down from the north view, -0.70710678, 0, 0, 0.70710678, -1, 0, 0, 0, 0, -1",
            "rolled a quarter turn about the view, 0, 0, 0.70710678, 0.70710678, 0, -1, 0, -1, 0, 0"})
    void theRotationTurnsTheCamerasOwnLeftAndUp(String name, double qx, double qy, double qz, double qw, double lx,
            double ly, double lz, double ux, double uy, double uz) {
        CameraAccess.setRotation(qx, qy, qz, qw);
        assertArrayEquals(new double[] {lx, ly, lz, ux, uy, uz}, CameraAccess.basis(), 1e-6, name);
    }

    @Test
    void aRotationOfNoLengthOrNoNumberLeavesTheBasis() {
        CameraAccess.setRotation(0, H, 0, H);
        double[] west = CameraAccess.basis();
        for (double[] q : new double[][] {{0, 0, 0, 0}, {Double.NaN, 0, 0, 1}, {Double.POSITIVE_INFINITY, 0, 0, 1}}) {
            CameraAccess.setRotation(q[0], q[1], q[2], q[3]);
            assertArrayEquals(west, CameraAccess.basis(), 0, java.util.Arrays.toString(q));
        }
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.modules.Freecam;
import dev.ostrel.client.modules.Zoom;

/** Zoom changes the field of view; freecam takes over the camera. */
public final class CameraHook {
    private CameraHook() {}

    public static double calculateFov(double fov) {
        return Zoom.applyToFov(fov);
    }

    /** True hands the camera to freecam, advanced for this frame; its pose is {@link #ostrel$freecamPose}. */
    public static boolean alignWithEntity() {
        if (!Freecam.active()) {
            return false;
        }
        Freecam.advance();
        return true;
    }

    /** The free camera's x, y, z, yaw and pitch. */
    public static double[] freecamPose() {
        return new double[] {Freecam.x(), Freecam.y(), Freecam.z(), Freecam.yaw(), Freecam.pitch()};
    }
}

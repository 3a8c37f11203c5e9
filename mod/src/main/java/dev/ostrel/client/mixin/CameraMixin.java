package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.Freecam;
import dev.ostrel.client.features.modules.Zoom;

/** Zoom changes the field of view; freecam takes over the camera. */
public final class CameraMixin {
    private CameraMixin() {}

    public static double ostrel$calculateFov(double fov) {
        return Zoom.applyToFov(fov);
    }

    public static boolean ostrel$alignWithEntity() {
        return Freecam.active();
    }
}

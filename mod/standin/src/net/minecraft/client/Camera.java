package net.minecraft.client;

import net.minecraft.world.phys.Vec3;

/** The stand-in's camera: where a frame looks from, as a test places it. */
public class Camera {
    private Vec3 position = new Vec3(0, 0, 0);

    private Camera() {}

    public Vec3 position() {
        return position;
    }
}

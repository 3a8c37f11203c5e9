package net.minecraft.client;

import net.minecraft.world.phys.Vec3;

public class Camera {
    private Camera() {}

    public Vec3 position() {
        throw new UnsupportedOperationException("compile-only");
    }
}

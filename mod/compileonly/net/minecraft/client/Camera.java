package net.minecraft.client;

import net.minecraft.world.phys.Vec3;
import org.joml.Quaternionf;

public class Camera {
    private Camera() {}

    public Vec3 position() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Quaternionf rotation() {
        throw new UnsupportedOperationException("compile-only");
    }

    public float yRot() {
        throw new UnsupportedOperationException("compile-only");
    }

    public float xRot() {
        throw new UnsupportedOperationException("compile-only");
    }
}

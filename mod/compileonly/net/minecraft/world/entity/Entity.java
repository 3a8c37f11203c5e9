package net.minecraft.world.entity;

import java.util.UUID;
import net.minecraft.world.phys.AABB;

public abstract class Entity {
    Entity() {}

    public int tickCount;

    public final double getX() {
        throw new UnsupportedOperationException("compile-only");
    }

    public final double getY() {
        throw new UnsupportedOperationException("compile-only");
    }

    public final double getZ() {
        throw new UnsupportedOperationException("compile-only");
    }

    public final AABB getBoundingBox() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getId() {
        throw new UnsupportedOperationException("compile-only");
    }

    public UUID getUUID() {
        throw new UnsupportedOperationException("compile-only");
    }

    public float getYRot(float partialTick) {
        throw new UnsupportedOperationException("compile-only");
    }

    public float getXRot() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean onGround() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isSprinting() {
        throw new UnsupportedOperationException("compile-only");
    }

    public final float getEyeHeight() {
        throw new UnsupportedOperationException("compile-only");
    }
}

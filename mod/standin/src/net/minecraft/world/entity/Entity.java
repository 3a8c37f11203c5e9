package net.minecraft.world.entity;

import java.util.UUID;
import net.minecraft.world.phys.AABB;

/**
 * The stand-in's entity: an id, a uuid, a position, a yaw and pitch, whether it stands on the ground
 * and sprints, and the height of its eyes, as the stand-in's world sets them; its box is a
 * player-sized one at its feet.
 */
public abstract class Entity {
    Entity() {}

    private static int nextId = 1;

    public int tickCount;
    private final int id = nextId++;
    private UUID uuid = UUID.randomUUID();
    private double x;
    private double y;
    private double z;
    private float yRot;
    private float xRot;
    private boolean onGround = true;
    private boolean sprinting;
    private float eyeHeight = 1.62f;

    public final double getX() {
        return x;
    }

    public final double getY() {
        return y;
    }

    public final double getZ() {
        return z;
    }

    public final AABB getBoundingBox() {
        return new AABB(x - 0.3, y, z - 0.3, x + 0.3, y + 1.8, z + 0.3);
    }

    public int getId() {
        return id;
    }

    public UUID getUUID() {
        return uuid;
    }

    public float getYRot(float partialTick) {
        return yRot;
    }

    public float getXRot() {
        return xRot;
    }

    public boolean onGround() {
        return onGround;
    }

    public boolean isSprinting() {
        return sprinting;
    }

    public final float getEyeHeight() {
        return eyeHeight;
    }
}

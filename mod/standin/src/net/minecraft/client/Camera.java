package net.minecraft.client;

import dev.ostrel.standin.game.GameInternals;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.phys.Vec3;
import org.joml.Quaternionf;

/**
 * The stand-in's camera: where a frame looks from and how it is turned. Each frame the game sets it up from
 * the camera entity: at its eyes, turned by its yaw and pitch; detached it is moved 4 blocks back along its
 * view (the stand-in's level does not pull it closer), and mirrored (third person from the front) it is turned
 * round to face the entity first. The rotation turns the camera's own axes (looking along -z, up +y) into
 * the world's, as the game's does: yaw 0 looks south (+z), yaw 90 west, pitch 90 straight down.
 */
public class Camera {
    private Vec3 position = new Vec3(0, 0, 0);
    private float yRot;
    private float xRot;
    private final Quaternionf rotation = GameInternals.construct(Quaternionf.class);

    private Camera() {}

    public Vec3 position() {
        return position;
    }

    public Quaternionf rotation() {
        return rotation;
    }

    public float yRot() {
        return yRot;
    }

    public float xRot() {
        return xRot;
    }

    /** The frame's set-up from the camera entity. */
    void setup(Entity entity, boolean detached, boolean mirrored) {
        float yaw = entity.getYRot(1.0f), pitch = entity.getXRot();
        setRotation(mirrored ? yaw + 180 : yaw, mirrored ? -pitch : pitch);
        position = new Vec3(entity.getX(), entity.getY() + entity.getEyeHeight(), entity.getZ());
        if (detached) {
            double[] f = forwards();
            position = new Vec3(position.x - 4 * f[0], position.y - 4 * f[1], position.z - 4 * f[2]);
        }
    }

    /**
     * Turns the camera: about the vertical by 180 degrees minus the yaw, then about its own x axis by minus
     * the pitch (the rotation is the product of those two half-angle quaternions).
     */
    void setRotation(float yaw, float pitch) {
        yRot = yaw;
        xRot = pitch;
        double a = Math.toRadians(180 - yaw) / 2, b = Math.toRadians(-pitch) / 2;
        double cy = Math.cos(a), sy = Math.sin(a), cx = Math.cos(b), sx = Math.sin(b);
        // (0, sy, 0, cy) times (sx, 0, 0, cx)
        rotation.x = (float) (cy * sx);
        rotation.y = (float) (sy * cx);
        rotation.z = (float) (-sy * sx);
        rotation.w = (float) (cy * cx);
    }

    /** The direction the camera looks: its own (0, 0, -1) turned by its yaw and pitch. */
    private double[] forwards() {
        double yaw = Math.toRadians(yRot), pitch = Math.toRadians(xRot);
        return new double[] {-Math.sin(yaw) * Math.cos(pitch), -Math.sin(pitch), Math.cos(yaw) * Math.cos(pitch)};
    }
}

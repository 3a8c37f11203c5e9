package dev.ostrel.standin.game;

import dev.ostrel.client.cosmetics.particle.CameraAccess;
import net.minecraft.client.Camera;
import net.minecraft.client.CameraType;
import net.minecraft.client.Minecraft;
import net.minecraft.client.renderer.GameRenderer;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.phys.Vec3;

/**
 * Test probes for the game's main camera in the loaded game: scenes the game's input, options and camera
 * mods would set (the next frame sets the camera up from them), and one level frame that reports how the
 * mod's particles are turned to the camera.
 */
public final class StandinCameraProbe {
    private StandinCameraProbe() {}

    /** The local player turned to face west (yaw 90) and look 30 degrees down. */
    public static void faceWestLookingDown() {
        Entity p = Minecraft.getInstance().player;
        GameInternals.setField(Entity.class, p, "yRot", 90f);
        GameInternals.setField(Entity.class, p, "xRot", 30f);
    }

    public static void firstPerson() {
        Minecraft.getInstance().options.setCameraType(CameraType.FIRST_PERSON);
    }

    public static void behind() {
        Minecraft.getInstance().options.setCameraType(CameraType.THIRD_PERSON_BACK);
    }

    public static void inFront() {
        Minecraft.getInstance().options.setCameraType(CameraType.THIRD_PERSON_FRONT);
    }

    private static Camera camera() {
        return (Camera) GameInternals.call(GameRenderer.class, Minecraft.getInstance().gameRenderer, "ownCamera",
                new Class<?>[0]);
    }

    /**
     * The camera as a camera mod leaves it after the game's set-up in this frame: moved to (3, 70, -2) and
     * turned to yaw -45 (south-east) and pitch -20 (looking up), whatever the player faces.
     */
    public static void turnedByAMod() {
        Camera camera = camera();
        GameInternals.setField(Camera.class, camera, "position", new Vec3(3, 70, -2));
        GameInternals.call(Camera.class, camera, "setRotation", new Class<?>[] {float.class, float.class}, -45f, -20f);
    }

    /** The game renderer without either name of the camera's getter, as a game that renamed it again. */
    public static void cameraGetterGone() {
        GameInternals.setField(GameRenderer.class, Minecraft.getInstance().gameRenderer, "cameraGetter", null);
    }

    /**
     * One level frame (the render probe's); then the directions the mod's camera-facing quads are laid along:
     * the camera's left (x, y, z), then its up.
     */
    public static double[] frameBasis() {
        StandinPlayerRenderProbe.frame();
        return CameraAccess.basis();
    }
}

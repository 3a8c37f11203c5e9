package net.minecraft.client.renderer;

import dev.ostrel.standin.game.GameInternals;
import dev.ostrel.standin.game.StandinClient;
import net.minecraft.client.Camera;

/**
 * The stand-in's game renderer: it holds the main camera, handed out under the getter's name of the game
 * version started (26.1: {@code getMainCamera()}, 26.2: {@code mainCamera()}); the other name raises the
 * linkage error a game without it would. A test can take both away, as a game that renamed the getter again.
 */
public class GameRenderer {
    /** Made on first use, so a game started without the camera's class (a test's) still starts. */
    private Camera mainCamera;
    /** The getter's name this game has; null: neither. */
    private String cameraGetter;

    private GameRenderer() {
        cameraGetter = StandinClient.gameVersion().startsWith("26.1") ? "getMainCamera" : "mainCamera";
    }

    public Camera getMainCamera() {
        return camera("getMainCamera");
    }

    public Camera mainCamera() {
        return camera("mainCamera");
    }

    private Camera camera(String getter) {
        if (!getter.equals(cameraGetter)) {
            throw new NoSuchMethodError("'net.minecraft.client.Camera net.minecraft.client.renderer.GameRenderer."
                    + getter + "()'");
        }
        return ownCamera();
    }

    /** The main camera, whatever its getter is named (the game's own frame sets it up). */
    private synchronized Camera ownCamera() {
        if (mainCamera == null) {
            mainCamera = GameInternals.construct(Camera.class);
        }
        return mainCamera;
    }
}

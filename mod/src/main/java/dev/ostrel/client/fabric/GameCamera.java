package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import java.util.function.Function;
import java.util.function.Supplier;
import net.minecraft.client.Camera;
import net.minecraft.client.Minecraft;
import net.minecraft.client.renderer.GameRenderer;
import net.minecraft.world.phys.Vec3;
import org.joml.Quaternionf;

/**
 * The game's main camera, as its game renderer hands it out: 26.1 through {@code getMainCamera()}, 26.2
 * through {@code mainCamera()}. The name is found once per game, on the first renderer seen, by linking
 * 26.2's getter and, where the game lacks it (a linkage error), 26.1's. A game with neither, or a camera
 * member missing once the name is found, switches the camera reads off with one log line; from then on
 * every read answers what its caller falls back to, and the ports that read the camera keep the rest of
 * their answers.
 */
final class GameCamera {
    private static final int UNKNOWN = 0, RENAMED = 1, ORIGINAL = 2;

    private final GameCalls calls;
    private volatile int getter = UNKNOWN;

    GameCamera(LogPort log) {
        this.calls = new GameCalls("camera", log);
    }

    /** The camera of the renderer, by the getter's name this game has; throws its linkage error with neither. */
    private Camera camera(GameRenderer renderer) {
        int found = getter;
        if (found == RENAMED) {
            return renderer.mainCamera();
        }
        if (found == ORIGINAL) {
            return renderer.getMainCamera();
        }
        Camera camera;
        try {
            camera = renderer.mainCamera();
            getter = RENAMED;
            return camera;
        } catch (NoSuchMethodError renamed) {
            try {
                camera = renderer.getMainCamera();
            } catch (NoSuchMethodError original) {
                throw new NoSuchMethodError("the game renderer has neither mainCamera() nor getMainCamera()");
            }
            getter = ORIGINAL;
            return camera;
        }
    }

    /**
     * A read off the client's main camera, with a player in a level (the camera follows its entity only
     * then); {@code otherwise}'s answer without one, while the camera reads are off, or where the read
     * answers null.
     */
    <T> T read(Function<Camera, T> read, Supplier<T> otherwise) {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            if (client == null || client.level == null || client.player == null || client.gameRenderer == null) {
                return null;
            }
            Camera camera = camera(client.gameRenderer);
            return camera == null ? null : read.apply(camera);
        }, otherwise);
    }

    /** The camera's world position (x, y, z). */
    static double[] position(Camera camera) {
        Vec3 p = camera.position();
        return p == null ? null : new double[] {p.x, p.y, p.z};
    }

    /** The camera's position and its yaw and pitch in degrees, as the game turned it. */
    static double[] pose(Camera camera) {
        Vec3 p = camera.position();
        return p == null ? null : new double[] {p.x, p.y, p.z, camera.yRot(), camera.xRot()};
    }

    /** The camera's rotation as a unit quaternion (x, y, z, w). */
    static float[] rotation(Camera camera) {
        Quaternionf q = camera.rotation();
        return q == null ? null : new float[] {q.x, q.y, q.z, q.w};
    }
}

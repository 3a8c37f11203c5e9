package dev.ostrel.client.hook;

import dev.ostrel.client.cosmetics.particle.CameraAccess;
import dev.ostrel.client.cosmetics.particle.ParticleField;
import dev.ostrel.client.cosmetics.particle.Particles;
import dev.ostrel.client.platform.GamePlatform;

/**
 * The camera and the cosmetic particles on the render port's level frames: each frame first tells the
 * camera access where the game draws from and how its camera is turned (the data pieces drawn on the players
 * next place their particle anchors and face their particles by it), then draws the level's cosmetic
 * particles, each quad turned to the camera. The particle field is
 * what {@link Particles#level()} hands out; it steps at the end of each client tick and empties, with the
 * camera, when the connection ends.
 */
public final class LevelParticlePass {
    private LevelParticlePass() {}

    /** Attaches the pass; false where the game gives no level frames (no camera, no cosmetic particles drawn). */
    public static boolean attach(GamePlatform platform) {
        ParticleField field = new ParticleField(platform.blockShapes(), () -> platform.world().hasLevel(),
                System.nanoTime());
        boolean framed = platform.render().eachFrame(frame -> {
            CameraAccess.set(frame.cameraX(), frame.cameraY(), frame.cameraZ());
            float[] q = frame.cameraRotation();
            if (q != null && q.length == 4) {
                CameraAccess.setRotation(q[0], q[1], q[2], q[3]);
            }
            field.draw(frame);
        });
        if (!framed) {
            return false;
        }
        Particles.useField(field);
        platform.events().onEndTick(field::tick);
        platform.events().onDisconnect(() -> {
            field.clear();
            CameraAccess.clear();
        });
        return true;
    }
}

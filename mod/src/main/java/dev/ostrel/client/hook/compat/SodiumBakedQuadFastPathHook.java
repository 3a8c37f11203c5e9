package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.SodiumEntityEncoder;

/** Writes entity-format quads through Sodium's encoder; true cancels the game's write. */
public final class SodiumBakedQuadFastPathHook {
    private SodiumBakedQuadFastPathHook() {}

    /**
     * At the start of the buffer's baked-quad write: a buffer in the entity vertex format (and not the
     * block format) writes the quad with the pose through Sodium's encoder and marks the quad's
     * {@code sprite} (or null) active.
     */
    public static boolean putBakedQuad(Object buffer, boolean entityFormat, Object pose, Object quad,
                                       Object quadInstance, Object sprite) {
        return entityFormat && PerfTweaks.sodiumEntityFastPath()
                && SodiumEntityEncoder.SHARED.write(buffer, pose, quad, quadInstance, sprite);
    }
}

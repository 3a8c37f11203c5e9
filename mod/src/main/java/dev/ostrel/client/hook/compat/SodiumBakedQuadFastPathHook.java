package dev.ostrel.client.hook.compat;

import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.SodiumEntityEncoder;

/** Writes entity-format quads through Sodium's encoder; true cancels the game's write. */
public final class SodiumBakedQuadFastPathHook {
    private SodiumBakedQuadFastPathHook() {}

    public static boolean putBakedQuad(Object buffer, Object quad, boolean entityFormat) {
        return entityFormat && PerfTweaks.sodiumEntityFastPath() && SodiumEntityEncoder.writeQuad(buffer, quad);
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.modules.WorldGizmos;

/** Chunk borders and block overlay lines. */
public final class DebugGizmoHook {
    private DebugGizmoHook() {}

    public static void emitGizmos(Object gizmos) {
        WorldGizmos.emit(gizmos);
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.WorldGizmos;

/** Chunk borders and block overlay lines. */
public final class DebugGizmoMixin {
    private DebugGizmoMixin() {}

    public static void ostrel$emitGizmos(Object gizmos) {
        WorldGizmos.emit(gizmos);
    }
}

package dev.ostrel.client.perf.occlusion;

import java.util.List;

/** What the culling worker reads of the client level; every read may fail and is guarded. */
public interface CullWorld {
    /** The current level object, or null out of a world (compared by identity). */
    Object level();

    /** The level's entities for rendering, copied. */
    List<Entity> entities();

    /** Block opacity of the current level. */
    OpacityProvider opacity();

    /** An entity as the culler sees it. */
    interface Entity {
        int id();

        int tickCount();

        boolean isCameraEntity();

        boolean isLocalPlayer();

        boolean glowing();

        boolean hasRenderer();

        /** The renderer's culling box as min x, y, z, max x, y, z; null or zero-sized when it has none. */
        double[] cullingBox();

        double x();

        double y();

        double z();

        /** False when the renderer says the entity is not affected by culling. */
        boolean affectedByCulling();
    }
}

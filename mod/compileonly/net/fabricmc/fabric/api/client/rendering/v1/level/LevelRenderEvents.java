package net.fabricmc.fabric.api.client.rendering.v1.level;

import net.fabricmc.fabric.api.event.Event;

public final class LevelRenderEvents {
    private LevelRenderEvents() {}

    public static final Event<AfterEntities> AFTER_ENTITIES = null;

    @FunctionalInterface
    public interface AfterEntities {
        void afterEntities(LevelRenderContext context);
    }
}

package net.fabricmc.fabric.api.client.rendering.v1.level;

import dev.ostrel.standin.fabric.StandinEvent;
import net.fabricmc.fabric.api.event.Event;

/** The stand-in's level render events: the game fires the after-entities event once per level frame. */
public final class LevelRenderEvents {
    private LevelRenderEvents() {}

    public static final Event<AfterEntities> AFTER_ENTITIES = StandinEvent.of(AfterEntities.class);

    @FunctionalInterface
    public interface AfterEntities {
        void afterEntities(LevelRenderContext context);
    }
}

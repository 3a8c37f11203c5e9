package net.fabricmc.fabric.api.client.rendering.v1.level;

import dev.ostrel.standin.fabric.StandinEvent;
import net.fabricmc.fabric.api.event.Event;

/**
 * The stand-in's level render events: the game fires the submit-collecting event once per level frame,
 * after the entities' submits are collected and before any submit is drawn.
 */
public final class LevelRenderEvents {
    private LevelRenderEvents() {}

    public static final Event<CollectSubmits> COLLECT_SUBMITS = StandinEvent.of(CollectSubmits.class);

    @FunctionalInterface
    public interface CollectSubmits {
        void collectSubmits(LevelRenderContext context);
    }
}

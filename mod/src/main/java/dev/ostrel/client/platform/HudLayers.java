package dev.ostrel.client.platform;

/** The game's HUD layer registry. */
public interface HudLayers {
    /** Adds a layer drawn after all of the game's own HUD layers. */
    void addLast(String layerId, HudLayer layer);

    /**
     * Replaces a HUD element (the game's or another mod's) through the element registry by what the
     * wrapper makes of it; false when there is no such element or it cannot be replaced.
     */
    default boolean wrap(String elementId, java.util.function.UnaryOperator<HudLayer> wrapper) {
        return false;
    }

    interface HudLayer {
        void render(RenderSubmission.Canvas canvas, float partialTick);
    }
}

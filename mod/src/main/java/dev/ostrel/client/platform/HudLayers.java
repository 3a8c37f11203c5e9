package dev.ostrel.client.platform;

/** The game's HUD layer registry. */
public interface HudLayers {
    /** Adds a layer drawn after all of the game's own HUD layers. */
    void addLast(String layerId, HudLayer layer);

    interface HudLayer {
        void render(RenderSubmission.Canvas canvas, float partialTick);
    }
}

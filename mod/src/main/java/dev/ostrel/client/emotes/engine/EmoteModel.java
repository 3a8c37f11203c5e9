package dev.ostrel.client.emotes.engine;

/**
 * A humanoid model as the engine poses it: seven parts in the order root, head, body, right arm,
 * left arm, right leg, left leg (the pose snapshot's order), each with pivot, rotation, scale and visibility.
 */
public interface EmoteModel {
    int ROOT = 0, HEAD = 1, BODY = 2, RIGHT_ARM = 3, LEFT_ARM = 4, RIGHT_LEG = 5, LEFT_LEG = 6;

    interface Part {
        float x();

        float y();

        float z();

        float xRot();

        float yRot();

        float zRot();

        float xScale();

        float yScale();

        float zScale();

        void set(float x, float y, float z, float xRot, float yRot, float zRot, float xScale, float yScale, float zScale);

        boolean visible();

        void setVisible(boolean visible);
    }

    Part part(int index);

    /** The game's player model that draws the skin (not armour or other equipment models). */
    boolean isPlayerSkinModel();

    /** The render state this model is being posed for, or null. */
    EmoteRenderState state();

    /**
     * Whether the emote layers draw this player in place of the model's own parts (the skinned mesh, the
     * bent limbs), so that the engine may hide those parts while they do.
     */
    default boolean emoteLayersDraw() {
        return true;
    }
}

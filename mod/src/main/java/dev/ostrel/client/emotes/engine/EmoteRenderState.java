package dev.ostrel.client.emotes.engine;

/** The parts of a player render state the emote engine and its layers read. */
public interface EmoteRenderState {
    int entityId();

    /** Ticks the entity has lived, with the partial tick. */
    float ageInTicks();

    float partialTick();

    boolean slim();

    default boolean invisible() {
        return false;
    }

    default boolean spectator() {
        return false;
    }

    /** The skin texture id, or null without one. */
    default String skinTexture() {
        return null;
    }

    default int light() {
        return 15728880;
    }

    /** The hurt-flash overlay for this frame. */
    default int overlay() {
        return 655360;
    }

    default int outlineColor() {
        return -1;
    }

    default boolean showHat() {
        return true;
    }

    default boolean showJacket() {
        return true;
    }

    default boolean showLeftSleeve() {
        return true;
    }

    default boolean showRightSleeve() {
        return true;
    }

    default boolean showLeftPants() {
        return true;
    }

    default boolean showRightPants() {
        return true;
    }

    /** The parent pose written for this frame (63 floats, the pose snapshot), or null. */
    default float[] parentPose() {
        return null;
    }
}

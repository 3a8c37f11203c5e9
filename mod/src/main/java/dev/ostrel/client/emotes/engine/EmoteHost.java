package dev.ostrel.client.emotes.engine;

import java.util.UUID;

/** What the emote engine reads and steers of the running game: players, movement keys and the camera. */
public interface EmoteHost {
    enum Key { FORWARD, BACK, LEFT, RIGHT, JUMP, SNEAK, SPRINT }

    /** A player in the level as the engine sees it each tick. */
    interface Actor {
        UUID uuid();

        int entityId();

        int tickCount();

        double x();

        double y();

        double z();

        float bodyYaw();

        boolean usingItem();

        boolean riding();

        boolean gliding();

        boolean sleeping();

        /** Swimming as it shows (the swimming pose). */
        boolean swimming();

        boolean underWater();

        float fallDistance();

        boolean hurt();

        /** Whether an arm swing is running, or null when the game offers no way to tell. */
        Boolean swinging();
    }

    boolean hasLevel();

    /** The local player, or null. */
    Actor localPlayer();

    /** A player in the level by id, or null. */
    Actor player(UUID id);

    /** Whether an entity of that id exists in the level. */
    default boolean hasEntity(int entityId) {
        return true;
    }

    void releaseKey(Key key);

    void holdKey(Key key);

    /** Drains the key's pending clicks; returns how many there were. */
    int drainClicks(Key key);

    boolean firstPerson();

    boolean thirdPersonBehind();

    void setFirstPerson();

    void setThirdPersonBehind();

    void stopSprinting();

    /** Counts one emote for the session summary. */
    void countEmote();

    EmoteHost NONE = new EmoteHost() {
        @Override
        public boolean hasLevel() {
            return false;
        }

        @Override
        public Actor localPlayer() {
            return null;
        }

        @Override
        public Actor player(UUID id) {
            return null;
        }

        @Override
        public void releaseKey(Key key) {}

        @Override
        public void holdKey(Key key) {}

        @Override
        public int drainClicks(Key key) {
            return 0;
        }

        @Override
        public boolean firstPerson() {
            return false;
        }

        @Override
        public boolean thirdPersonBehind() {
            return false;
        }

        @Override
        public void setFirstPerson() {}

        @Override
        public void setThirdPersonBehind() {}

        @Override
        public void stopSprinting() {}

        @Override
        public void countEmote() {}
    };
}

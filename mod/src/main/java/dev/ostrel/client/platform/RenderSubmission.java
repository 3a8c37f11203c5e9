package dev.ostrel.client.platform;

/** Where the mod submits what it draws in a frame. */
public interface RenderSubmission {
    /** The frame's 2D canvas for HUD and screens. */
    Canvas canvas();

    /** Lines and boxes drawn in the world with the game's debug lines (world coordinates). */
    interface Gizmos {
        void line(double x0, double y0, double z0, double x1, double y1, double z1, float width, int argb,
                  boolean onTop);

        void cuboid(double x0, double y0, double z0, double x1, double y1, double z1, int fillArgb, int lineArgb,
                    float lineWidth);
    }

    /** The frame's world gizmos, or null where the game has none. */
    default Gizmos gizmos() {
        return null;
    }

    /**
     * One player of the level in the frame being drawn, after the game has drawn its entities: where the
     * player stands and where geometry drawn on it goes. The pose is the player's model space as a render
     * layer on the player has it (origin 1.5 blocks over the feet, y down, turned with the body's yaw,
     * scaled as the game scales players), relative to the camera.
     */
    interface PlayerFrame {
        int entityId();

        java.util.UUID playerId();

        double x();

        double y();

        double z();

        float bodyYaw();

        /** Ticks the player has lived, with the partial tick. */
        float ageInTicks();

        float partialTick();

        CustomGeometry.Pose pose();

        CustomGeometry.Collector collector();

        /** The packed light to draw with. */
        int light();
    }

    /**
     * Has the drawer called for every player of the client's level in each frame; false where the game
     * gives no pass for it (nothing is drawn on players then).
     */
    default boolean eachPlayer(java.util.function.Consumer<PlayerFrame> drawer) {
        return false;
    }

    /**
     * One level frame, once per frame after the game has drawn its entities and before the players are
     * handed out: the camera's world position and rotation and the frame's collector. Geometry submitted under the
     * identity pose is placed relative to the camera (a world point p goes in as p minus the camera).
     */
    interface LevelFrame {
        double cameraX();

        double cameraY();

        double cameraZ();

        float partialTick();

        CustomGeometry.Collector collector();

        /**
         * The camera's rotation as a unit quaternion (x, y, z, w): it turns the camera's own axes (looking
         * along -z, up along +y, left along -x) into the world's. The identity where the game gives none.
         */
        default float[] cameraRotation() {
            return new float[] {0, 0, 0, 1};
        }
    }

    /**
     * Has the drawer called once in each level frame, before the drawers of {@link #eachPlayer}; false
     * where the game gives no pass for it.
     */
    default boolean eachFrame(java.util.function.Consumer<LevelFrame> drawer) {
        return false;
    }

    interface Canvas {
        int width();

        int height();

        /** Draws a registered texture into the rectangle. */
        void blit(String textureId, int x, int y, int width, int height);

        void fill(int x, int y, int width, int height, int argb);

        void text(String text, int x, int y, int argb);

        /** Draws what follows translated (GUI units) and scaled, until {@link #popTransform}. */
        default void pushTransform(float tx, float ty, float scale) {}

        default void popTransform() {}
    }
}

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

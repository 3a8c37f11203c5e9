package dev.ostrel.client.perf;

/** Renders the world at a reduced scale and upscales it. */
public final class RenderScale {
    private RenderScale() {}

    public static void beginLevel() {}

    public static void afterLevel() {}

    public static void endLevel() {}

    public static void beginFrame() {}

    public static void resize(int width, int height) {}
}

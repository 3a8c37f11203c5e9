package dev.ostrel.client.bench;

/**
 * What the benchmark driver and the diagnostic tour need of the game beyond the shared ports: world
 * flows, the player's view, commands, the window's fullscreen state and the facts of the report
 * context. The game (or the stand-in) installs it at start through {@link BenchPorts}.
 */
public interface BenchGame {
    /** A level and a local player exist. */
    boolean inWorld();

    /** Turns a boolean game option (for example "pauseOnLostFocus", "fullscreen") on or off. */
    void setOption(String key, boolean value);

    /** Opens the existing world in that saves folder. */
    void openWorld(String folder);

    /** Creates the world (creative, peaceful, commands allowed, the normal preset) with that seed. */
    void createWorld(String folder, long seed);

    /** Sends a command to the server as the player, without the leading slash. */
    void command(String command);

    double playerX();

    double playerY();

    double playerZ();

    float yaw();

    void setView(float yaw, float pitch);

    /** The world's respawn position, x and z. */
    int[] respawn();

    /** Flying on, motion cleared and placed at that spot. */
    void placePlayer(double x, double y, double z);

    /** Whether the client has the chunk at chunk coordinates loaded. */
    boolean chunkLoaded(int cx, int cz);

    /** Non-air and fluid blocks in the box (block coordinates, inclusive). */
    int[] countBlocks(int x0, int y0, int z0, int x1, int y1, int z1);

    int windowWidth();

    int windowHeight();

    boolean fullscreen();

    boolean focused();

    void toggleFullscreen();

    /** The best monitor's current mode as width and height; -1 × -1 when there is none. */
    int[] monitorMode();

    int monitorRefreshHz();

    /** Leaves the world through the game's saving screen. */
    void disconnect();

    /** Stops the game. */
    void stop();

    /** Opens a screen by kind ("ostrel.main", "hud_editor", "pause", "options.video", "packs"...); empty closes. */
    void openScreen(String kind);

    /** The open screen's kind, or null. */
    String screen();

    /** The report context: gpu, backend, shader pack (empty when off). */
    String gpu();

    String backend();

    boolean shadersOn();

    boolean shadersActive();

    String shaderPack();

    double entityDistance();

    double guiScale();

    int renderDistance();
}

package dev.ostrel.standin.game;

import dev.ostrel.client.bench.BenchGame;

/** The stand-in's side of the benchmark and tour hooks: a flat open world, every chunk loaded. */
final class StandinBench implements BenchGame {
    private final StandinGame game;
    private final ClientData data;
    private float yaw;
    private float pitch;
    private double x;
    private double y = 64;
    private double z;

    StandinBench(StandinGame game) {
        this.game = game;
        this.data = game.data();
    }

    @Override
    public boolean inWorld() {
        return data.levelLoaded && net.minecraft.client.Minecraft.getInstance().player != null;
    }

    @Override
    public void setOption(String key, boolean value) {
        data.gameOptions.put(key, value ? 1.0 : 0.0);
    }

    @Override
    public void openWorld(String folder) {
        game.joinWorld(folder);
    }

    @Override
    public void createWorld(String folder, long seed) {
        game.joinWorld(folder);
    }

    @Override
    public void command(String command) {
        data.logLine("standin", dev.ostrel.client.platform.LogPort.Level.DEBUG, "Command: /" + command, null);
    }

    @Override
    public double playerX() {
        return x;
    }

    @Override
    public double playerY() {
        return y;
    }

    @Override
    public double playerZ() {
        return z;
    }

    @Override
    public float yaw() {
        return yaw;
    }

    @Override
    public void setView(float yaw, float pitch) {
        this.yaw = yaw;
        this.pitch = pitch;
    }

    @Override
    public int[] respawn() {
        return new int[] {0, 0};
    }

    @Override
    public void placePlayer(double x, double y, double z) {
        this.x = x;
        this.y = y;
        this.z = z;
    }

    @Override
    public boolean chunkLoaded(int cx, int cz) {
        return inWorld();
    }

    @Override
    public int[] countBlocks(int x0, int y0, int z0, int x1, int y1, int z1) {
        return new int[] {0, 0};
    }

    @Override
    public int windowWidth() {
        return data.canvas.width();
    }

    @Override
    public int windowHeight() {
        return data.canvas.height();
    }

    @Override
    public boolean fullscreen() {
        return net.minecraft.client.Minecraft.getInstance().getWindow().isFullscreen();
    }

    @Override
    public boolean focused() {
        return true;
    }

    @Override
    public void toggleFullscreen() {
        StandinClient.askFullscreen(!fullscreen());
    }

    @Override
    public int[] monitorMode() {
        return new int[] {1920, 1080};
    }

    @Override
    public int monitorRefreshHz() {
        return 60;
    }

    @Override
    public void disconnect() {
        game.leaveWorld();
    }

    @Override
    public void stop() {
        game.requestStop();
    }

    @Override
    public void openScreen(String kind) {
        game.openScreen(kind);
    }

    @Override
    public String screen() {
        return game.screen();
    }

    @Override
    public String gpu() {
        return "Stand-in renderer";
    }

    @Override
    public String backend() {
        return "none";
    }

    @Override
    public boolean shadersOn() {
        return false;
    }

    @Override
    public boolean shadersActive() {
        return false;
    }

    @Override
    public String shaderPack() {
        return "";
    }

    @Override
    public double entityDistance() {
        return 1.0;
    }

    @Override
    public double guiScale() {
        return data.gameOptions.getOrDefault("guiScale", 0.0);
    }

    @Override
    public int renderDistance() {
        return (int) Math.round(data.gameOptions.getOrDefault("renderDistance", 12.0));
    }
}

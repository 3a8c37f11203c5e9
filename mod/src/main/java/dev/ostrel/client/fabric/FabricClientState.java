package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.LogPort;
import java.util.List;
import java.util.function.Function;
import java.util.function.Supplier;
import net.minecraft.client.Minecraft;
import net.minecraft.client.player.LocalPlayer;

/**
 * The local player and its connection as the game's client holds them: whether there is a player, its
 * position, yaw and age, and whether the client is connected. Everything else answers as the fallback
 * does; so does every call once a member is missing in this game.
 */
final class FabricClientState implements ClientState, PartlyBound {
    private final ClientState fallback;
    private final GameCalls calls;

    FabricClientState(ClientState fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("client state", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("client state: all but the player's presence, position, yaw, age and the connection");
    }

    /** The answer read off the local player, the neutral answer without one, the fallback's once off. */
    private <T> T player(Function<LocalPlayer, T> read, T none, Supplier<T> otherwise) {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            LocalPlayer p = client == null || client.level == null ? null : client.player;
            return p == null ? none : read.apply(p);
        }, otherwise);
    }

    @Override
    public boolean hasPlayer() {
        return player(p -> Boolean.TRUE, Boolean.FALSE, fallback::hasPlayer);
    }

    @Override
    public double x() {
        return player(LocalPlayer::getX, 0.0, fallback::x);
    }

    @Override
    public double y() {
        return player(LocalPlayer::getY, 0.0, fallback::y);
    }

    @Override
    public double z() {
        return player(LocalPlayer::getZ, 0.0, fallback::z);
    }

    @Override
    public float yaw() {
        return player(p -> p.getYRot(1.0f), 0.0f, fallback::yaw);
    }

    @Override
    public long playerTicks() {
        return player(p -> (long) p.tickCount, 0L, fallback::playerTicks);
    }

    @Override
    public boolean connected() {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            return client != null && client.getConnection() != null;
        }, fallback::connected);
    }

    @Override
    public double eyeHeight() {
        return fallback.eyeHeight();
    }

    @Override
    public float pitch() {
        return fallback.pitch();
    }

    @Override
    public float health() {
        return fallback.health();
    }

    @Override
    public float maxHealth() {
        return fallback.maxHealth();
    }

    @Override
    public float absorption() {
        return fallback.absorption();
    }

    @Override
    public int hurtTime() {
        return fallback.hurtTime();
    }

    @Override
    public boolean dead() {
        return fallback.dead();
    }

    @Override
    public boolean spectator() {
        return fallback.spectator();
    }

    @Override
    public boolean canBeHurt() {
        return fallback.canBeHurt();
    }

    @Override
    public boolean onGround() {
        return fallback.onGround();
    }

    @Override
    public boolean flying() {
        return fallback.flying();
    }

    @Override
    public double fallDistance() {
        return fallback.fallDistance();
    }

    @Override
    public float saturation() {
        return fallback.saturation();
    }

    @Override
    public boolean sprinting() {
        return fallback.sprinting();
    }

    @Override
    public String blockingHand() {
        return fallback.blockingHand();
    }

    @Override
    public boolean rightHanded() {
        return fallback.rightHanded();
    }

    @Override
    public boolean translatePose(Object pose, float x, float y, float z) {
        return fallback.translatePose(pose, x, y, z);
    }

    @Override
    public boolean offhandHoldsItem() {
        return fallback.offhandHoldsItem();
    }

    @Override
    public List<Effect> effects() {
        return fallback.effects();
    }

    @Override
    public String dimension() {
        return fallback.dimension();
    }

    @Override
    public String biome() {
        return fallback.biome();
    }

    @Override
    public long dayTime() {
        return fallback.dayTime();
    }

    @Override
    public int minY() {
        return fallback.minY();
    }

    @Override
    public int maxY() {
        return fallback.maxY();
    }

    @Override
    public double groundBelow(double x, double y, double z, double toY) {
        return fallback.groundBelow(x, y, z, toY);
    }

    @Override
    public int ping() {
        return fallback.ping();
    }

    @Override
    public boolean singleplayer() {
        return fallback.singleplayer();
    }

    @Override
    public Server server() {
        return fallback.server();
    }

    @Override
    public java.nio.file.Path worldDir() {
        return fallback.worldDir();
    }

    @Override
    public int blockLight() {
        return fallback.blockLight();
    }

    @Override
    public int[] targetBlock() {
        return fallback.targetBlock();
    }

    @Override
    public List<double[]> targetOutline() {
        return fallback.targetOutline();
    }

    @Override
    public double[] cameraPosition() {
        return fallback.cameraPosition();
    }

    @Override
    public Item item(String slot) {
        return fallback.item(slot);
    }

    @Override
    public List<Item> inventory() {
        return fallback.inventory();
    }

    @Override
    public List<Pack> selectedPacks() {
        return fallback.selectedPacks();
    }

    @Override
    public int bossBars() {
        return fallback.bossBars();
    }

    @Override
    public String sidebarTitle() {
        return fallback.sidebarTitle();
    }

    @Override
    public List<String> sidebarLines() {
        return fallback.sidebarLines();
    }

    @Override
    public int guiTextWidth(String text) {
        return fallback.guiTextWidth(text);
    }

    @Override
    public boolean movementDown(String binding) {
        return fallback.movementDown(binding);
    }

    @Override
    public java.util.UUID sessionProfileId() {
        return fallback.sessionProfileId();
    }

    @Override
    public void setMovementKey(String binding, boolean down) {
        fallback.setMovementKey(binding, down);
    }

    @Override
    public String movementKeyName(String binding) {
        return fallback.movementKeyName(binding);
    }

    @Override
    public boolean mouseCaptured() {
        return fallback.mouseCaptured();
    }

    @Override
    public void setSprintKey(boolean down) {
        fallback.setSprintKey(down);
    }

    @Override
    public String perspective() {
        return fallback.perspective();
    }

    @Override
    public void setPerspective(String perspective) {
        fallback.setPerspective(perspective);
    }

    @Override
    public boolean smoothCamera() {
        return fallback.smoothCamera();
    }

    @Override
    public void setSmoothCamera(boolean on) {
        fallback.setSmoothCamera(on);
    }

    @Override
    public double[] cameraPose() {
        return fallback.cameraPose();
    }

    @Override
    public double mouseSensitivity() {
        return fallback.mouseSensitivity();
    }

    @Override
    public boolean invertX() {
        return fallback.invertX();
    }

    @Override
    public boolean invertY() {
        return fallback.invertY();
    }

    @Override
    public int fps() {
        return fallback.fps();
    }

    @Override
    public int guiScale() {
        return fallback.guiScale();
    }

    @Override
    public boolean paused() {
        return fallback.paused();
    }

    @Override
    public boolean hudHidden() {
        return fallback.hudHidden();
    }

    @Override
    public boolean debugTextShown() {
        return fallback.debugTextShown();
    }
}

package dev.ostrel.testing;

import dev.ostrel.client.platform.ClientState;
import dev.ostrel.standin.game.StandinRender;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A test double of the client state port for unit tests: the local player, connection, camera and world as
 * plain fields a test sets and the component under test reads through the port.
 */
public final class FakeClientState implements ClientState {
    public boolean player;
    /** The local player's 64 × 64 skin, ARGB row by row; null reads as the stand-in's default skin. */
    public int[] skin;
    public double x, y = 64, z;
    public double eyeHeight = 1.62;
    public float yaw, pitch;
    public long playerTicks;
    public float health = 20, maxHealth = 20, absorption;
    public int hurtTime;
    public boolean dead, spectator, canBeHurt = true, onGround = true, flying, sprinting, offhandItem;
    public double fallDistance;
    public float saturation = 5;
    public final List<Effect> effects = new ArrayList<>();
    public String dimension = "minecraft:overworld";
    public String biome = "plains";
    public long dayTime;
    public int minY = -64, maxY = 319;
    /** The top of the ground under the player (NaN: none within reach). */
    public double groundY = 63;
    public int blockLight = 15;
    public int[] target;
    public final List<double[]> targetOutline = new ArrayList<>();
    public final Map<String, Item> equipment = new HashMap<>();
    public final List<Item> inventory = new ArrayList<>();
    public final List<Pack> packs = new ArrayList<>();
    public int bossBars;
    /** The hand blocking with its item ("main", "off"), null while not blocking; the main arm's side. */
    public String blockingHand;
    public boolean rightHanded = true;
    /** Each first-person pose translation the mod asked for: the pose, then x, y, z. */
    public final List<Object[]> poseMoves = new ArrayList<>();
    public String sidebarTitle;
    public final List<String> sidebarLines = new ArrayList<>();
    public int ping = -1;
    public boolean connected, singleplayer;
    public Server server;
    public java.nio.file.Path worldDir;
    public final Map<String, Boolean> movement = new HashMap<>();
    public final Map<String, String> keyNames = new HashMap<>(Map.of("forward", "w", "left", "a", "back", "s",
            "right", "d", "jump", "space", "sneak", "left shift"));
    public boolean mouseCaptured = true;
    public boolean sprintKey;
    public String perspective = "first";
    public boolean smoothCamera;
    public double[] cameraPose;
    public double sensitivity = 0.5;
    public boolean invertX, invertY;
    public int guiScale = 2;
    public int fps = 120;
    public boolean hudHidden, debugText, paused;

    @Override public boolean hasPlayer() { return player; }
    @Override public double x() { return x; }
    @Override public double y() { return y; }
    @Override public double z() { return z; }
    @Override public double eyeHeight() { return eyeHeight; }
    @Override public float yaw() { return yaw; }
    @Override public float pitch() { return pitch; }
    @Override public long playerTicks() { return playerTicks; }
    @Override public float health() { return health; }
    @Override public float maxHealth() { return maxHealth; }
    @Override public float absorption() { return absorption; }
    @Override public int hurtTime() { return hurtTime; }
    @Override public boolean dead() { return dead; }
    @Override public boolean spectator() { return spectator; }
    @Override public boolean canBeHurt() { return canBeHurt; }
    @Override public boolean onGround() { return onGround; }
    @Override public boolean flying() { return flying; }
    @Override public double fallDistance() { return fallDistance; }
    @Override public float saturation() { return saturation; }
    @Override public boolean sprinting() { return sprinting; }
    @Override public boolean offhandHoldsItem() { return offhandItem; }
    @Override public String blockingHand() { return blockingHand; }
    @Override public boolean rightHanded() { return rightHanded; }

    @Override
    public boolean translatePose(Object pose, float x, float y, float z) {
        poseMoves.add(new Object[] {pose, x, y, z});
        if (pose instanceof StandinRender.Pose p) {
            p.x += x;
            p.y += y;
            p.z += z;
        }
        return true;
    }

    @Override public List<Effect> effects() { return List.copyOf(effects); }
    @Override public String dimension() { return dimension; }
    @Override public String biome() { return player ? biome : ""; }
    @Override public long dayTime() { return dayTime; }
    @Override public int minY() { return minY; }
    @Override public int maxY() { return maxY; }

    @Override
    public double groundBelow(double px, double py, double pz, double toY) {
        return Double.isNaN(groundY) || groundY < toY || groundY > py ? Double.NaN : groundY;
    }

    @Override public int blockLight() { return blockLight; }
    @Override public int[] targetBlock() { return target == null ? null : target.clone(); }
    @Override public List<double[]> targetOutline() { return List.copyOf(targetOutline); }
    @Override public Item item(String slot) { return equipment.get(slot); }
    @Override public List<Item> inventory() { return List.copyOf(inventory); }
    @Override public List<Pack> selectedPacks() { return List.copyOf(packs); }
    @Override public int bossBars() { return bossBars; }
    @Override public String sidebarTitle() { return sidebarTitle; }
    @Override public List<String> sidebarLines() { return List.copyOf(sidebarLines); }
    @Override public int ping() { return ping; }
    @Override public boolean connected() { return connected; }
    @Override public boolean singleplayer() { return singleplayer; }
    @Override public Server server() { return server; }
    @Override public java.nio.file.Path worldDir() { return worldDir; }
    @Override public boolean movementDown(String binding) { return movement.getOrDefault(binding, false); }
    @Override public String movementKeyName(String binding) { return keyNames.getOrDefault(binding, ""); }
    @Override public boolean mouseCaptured() { return mouseCaptured; }
    @Override public void setSprintKey(boolean down) { sprintKey = down; }
    public java.util.UUID sessionProfileId;
    @Override public java.util.UUID sessionProfileId() { return sessionProfileId; }
    @Override public void setMovementKey(String binding, boolean down) { movement.put(binding, down); }
    @Override public String perspective() { return perspective; }
    @Override public void setPerspective(String p) { perspective = p; }
    @Override public boolean smoothCamera() { return smoothCamera; }
    @Override public void setSmoothCamera(boolean on) { smoothCamera = on; }
    @Override public double[] cameraPose() { return cameraPose == null ? null : cameraPose.clone(); }
    @Override public double mouseSensitivity() { return sensitivity; }
    @Override public boolean invertX() { return invertX; }
    @Override public boolean invertY() { return invertY; }
    @Override public int guiScale() { return guiScale; }
    @Override public int fps() { return fps; }
    @Override public boolean hudHidden() { return hudHidden; }
    @Override public boolean paused() { return paused; }
    @Override public boolean debugTextShown() { return debugText; }
}

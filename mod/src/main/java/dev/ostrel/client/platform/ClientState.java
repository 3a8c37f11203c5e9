package dev.ostrel.client.platform;

import java.util.List;

/**
 * The local player, its connection, its camera and its world as the client holds them: what the HUD
 * widgets show and the gameplay modules steer. Every query has a neutral answer for "no player".
 */
public interface ClientState {
    /** A status effect on the player. */
    record Effect(String name, int amplifier, int durationTicks, boolean infinite, boolean beneficial) {}

    /** An item stack: id, display name, count, damage, maximum damage (0: cannot take damage), enchantments. */
    record Item(String id, String name, int count, int damage, int maxDamage, List<String> enchantments) {
        public boolean damageable() {
            return maxDamage > 0;
        }
    }

    /** A selected resource pack: its title and whether the game requires it. */
    record Pack(String title, boolean required) {}

    /** The server the client is connected to; empty fields when unknown. */
    record Server(String address, String name, boolean realm) {}

    default boolean hasPlayer() {
        return false;
    }

    default double x() {
        return 0;
    }

    default double y() {
        return 0;
    }

    default double z() {
        return 0;
    }

    default double eyeHeight() {
        return 1.62;
    }

    default float yaw() {
        return 0;
    }

    default float pitch() {
        return 0;
    }

    /** Player ticks since it spawned; widgets recompute per-tick values once per value. */
    default long playerTicks() {
        return 0;
    }

    default float health() {
        return 20;
    }

    default float maxHealth() {
        return 20;
    }

    default float absorption() {
        return 0;
    }

    default int hurtTime() {
        return 0;
    }

    default boolean dead() {
        return false;
    }

    default boolean spectator() {
        return false;
    }

    /** Whether the game mode lets the player be hurt (survival, adventure). */
    default boolean canBeHurt() {
        return false;
    }

    default boolean onGround() {
        return true;
    }

    default boolean flying() {
        return false;
    }

    default double fallDistance() {
        return 0;
    }

    default float saturation() {
        return 0;
    }

    default boolean sprinting() {
        return false;
    }

    /**
     * The hand whose item is in use with the blocking use animation: "main", "off", or null when the
     * player is not blocking.
     */
    default String blockingHand() {
        return null;
    }

    /** Whether the player's main arm is the right one. */
    default boolean rightHanded() {
        return true;
    }

    /** Moves what the game draws next in first person by (x, y, z) on that pose; false where it cannot. */
    default boolean translatePose(Object pose, float x, float y, float z) {
        return false;
    }

    default boolean offhandHoldsItem() {
        return false;
    }

    default List<Effect> effects() {
        return List.of();
    }

    default String dimension() {
        return "";
    }

    /** The biome identifier's path at the player's block ("dark_forest"); empty without a world. */
    default String biome() {
        return "";
    }

    /** The world's day clock in ticks. */
    default long dayTime() {
        return 0;
    }

    default int minY() {
        return -64;
    }

    default int maxY() {
        return 319;
    }

    /** The y of the first block straight below (fluids ignored) down to minY, or NaN when none. */
    default double groundBelow(double x, double y, double z, double toY) {
        return Double.NaN;
    }

    /** Own latency in the player list in ms, or -1 when unknown. */
    default int ping() {
        return -1;
    }

    default boolean connected() {
        return false;
    }

    default boolean singleplayer() {
        return false;
    }

    default Server server() {
        return null;
    }

    /** The open save's root folder while an integrated server runs; null otherwise. */
    default java.nio.file.Path worldDir() {
        return null;
    }

    /** The block light at the player's block position. */
    default int blockLight() {
        return 0;
    }

    /** The aimed block's x, y, z, or null when no block is aimed at. */
    default int[] targetBlock() {
        return null;
    }

    /** The aimed block's outline boxes (minX, minY, minZ, maxX, maxY, maxZ, block-local), empty for air or none. */
    default List<double[]> targetOutline() {
        return List.of();
    }

    /**
     * The camera's position (x, y, z), or null without a camera entity: the player's eyes in first person,
     * behind or in front of the player in third person.
     */
    default double[] cameraPosition() {
        return hasPlayer() ? new double[] {x(), y() + eyeHeight(), z()} : null;
    }

    /** The stack in an equipment slot: "head", "chest", "legs", "feet", "mainhand", "offhand"; null when empty. */
    default Item item(String slot) {
        return null;
    }

    /** Every stack in the player's inventory. */
    default List<Item> inventory() {
        return List.of();
    }

    /** The selected resource packs in selection order. */
    default List<Pack> selectedPacks() {
        return List.of();
    }

    /** The boss bars the game shows. */
    default int bossBars() {
        return 0;
    }

    /** The sidebar objective's title, or null without a sidebar objective. */
    default String sidebarTitle() {
        return null;
    }

    /** The sidebar's non-hidden lines ("name score"), in display order. */
    default List<String> sidebarLines() {
        return List.of();
    }

    /** The width of a text in the game's own font, in GUI units. */
    default int guiTextWidth(String text) {
        return text == null ? 0 : text.length() * 6;
    }

    // --- input and camera ---

    /** Whether a movement binding is held: "forward", "back", "left", "right", "jump", "sneak". */
    default boolean movementDown(String binding) {
        return false;
    }

    /** The signed-in game session's profile id, known before any world is joined; null when not known. */
    default java.util.UUID sessionProfileId() {
        return null;
    }

    /** Holds or lets go of a movement binding as if its key were pressed (emotes steer the player). */
    default void setMovementKey(String binding, boolean down) {}

    /** The bound key's display name of a movement binding ("W"). */
    default String movementKeyName(String binding) {
        return "";
    }

    default boolean mouseCaptured() {
        return false;
    }

    default void setSprintKey(boolean down) {}

    /** "first", "third_back" or "third_front". */
    default String perspective() {
        return "first";
    }

    default void setPerspective(String perspective) {}

    default boolean smoothCamera() {
        return false;
    }

    default void setSmoothCamera(boolean on) {}

    /**
     * The camera's position and rotation (x, y, z, yaw, pitch; degrees, as the player's), when the camera is
     * set up; null otherwise.
     */
    default double[] cameraPose() {
        return null;
    }

    default double mouseSensitivity() {
        return 0.5;
    }

    default boolean invertX() {
        return false;
    }

    default boolean invertY() {
        return false;
    }

    /** The game's frame counter (frames in the last second). */
    default int fps() {
        return 0;
    }

    // --- screen ---

    default int guiScale() {
        return 1;
    }

    /** The game is paused (the pause menu of a singleplayer world). */
    default boolean paused() {
        return false;
    }

    default boolean hudHidden() {
        return false;
    }

    default boolean debugTextShown() {
        return false;
    }

    ClientState NONE = new ClientState() {};
}

package dev.ostrel.client.cosmetics;

import java.util.Optional;
import java.util.UUID;

/** The cosmetics registry, loadouts and the cosmetics file. */
public final class CosmeticsManager {
    private CosmeticsManager() {}

    private static volatile boolean enabled;

    public static void init(boolean rendererOn) {
        enabled = rendererOn;
    }

    public static boolean enabled() {
        return enabled;
    }

    /** Whether an equipped head piece hides the hat layer of a player. */
    public static boolean hidesHat(UUID player) {
        return false;
    }

    /** Whether an equipped back piece hides the cape. */
    public static boolean hidesCape(UUID player) {
        return false;
    }

    /** Whether a shown back piece with geometry replaces the elytra. */
    public static boolean hidesElytra(UUID player) {
        return false;
    }

    /** The custom cape texture of a player; empty when none is worn or it is not ready. */
    public static Optional<String> customCape(UUID player) {
        return Optional.empty();
    }
}

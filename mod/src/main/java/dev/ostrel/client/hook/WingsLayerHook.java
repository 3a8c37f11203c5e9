package dev.ostrel.client.hook;

import dev.ostrel.client.cosmetics.CosmeticsManager;
import java.util.UUID;

/** Leaves the elytra undrawn when a shown back piece with geometry takes its place; true cancels. */
public final class WingsLayerHook {
    private WingsLayerHook() {}

    public static boolean submit(UUID player, boolean invisible, boolean spectator, boolean sleeping,
                                        boolean elytraInChest) {
        return !invisible && !spectator && !sleeping && elytraInChest && CosmeticsManager.hidesElytra(player);
    }
}

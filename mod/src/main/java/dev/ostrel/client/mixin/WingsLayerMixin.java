package dev.ostrel.client.mixin;

import dev.ostrel.client.cosmetics.CosmeticsManager;
import java.util.UUID;

/** Leaves the elytra undrawn when a shown back piece with geometry takes its place; true cancels. */
public final class WingsLayerMixin {
    private WingsLayerMixin() {}

    public static boolean ostrel$submit(UUID player, boolean invisible, boolean spectator, boolean sleeping,
                                        boolean elytraInChest) {
        return !invisible && !spectator && !sleeping && elytraInChest && CosmeticsManager.hidesElytra(player);
    }
}

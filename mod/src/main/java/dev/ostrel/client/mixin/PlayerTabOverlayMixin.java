package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.NameTags;
import java.util.UUID;

/** Badges product users in the player list and marks hosts. */
public final class PlayerTabOverlayMixin {
    private PlayerTabOverlayMixin() {}

    public static String ostrel$getNameForDisplay(UUID player, String name) {
        return NameTags.tabName(player, name);
    }
}

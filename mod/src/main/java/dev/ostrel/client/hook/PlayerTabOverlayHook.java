package dev.ostrel.client.hook;

import dev.ostrel.client.modules.NameTags;
import java.util.UUID;

/** Badges product users in the player list and marks hosts. */
public final class PlayerTabOverlayHook {
    private PlayerTabOverlayHook() {}

    public static String getNameForDisplay(UUID player, String name) {
        return NameTags.tabName(player, name);
    }
}

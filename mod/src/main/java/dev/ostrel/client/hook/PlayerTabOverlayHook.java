package dev.ostrel.client.hook;

import dev.ostrel.client.modules.NameTags;
import java.util.UUID;

/** Badges product users in the player list and marks hosts. */
public final class PlayerTabOverlayHook {
    private PlayerTabOverlayHook() {}

    public static String getNameForDisplay(UUID player, String name) {
        return NameTags.tabName(player, name);
    }

    /** What goes around the game's name in the list: before it (the badge) and after it (the hosting mark). */
    public record Around(String before, String after) {}

    public static Around around(UUID player, String name) {
        String full = getNameForDisplay(player, name);
        int at = full.indexOf(name);
        if (at < 0) {
            return new Around("", "");
        }
        return new Around(full.substring(0, at), full.substring(at + name.length()));
    }
}

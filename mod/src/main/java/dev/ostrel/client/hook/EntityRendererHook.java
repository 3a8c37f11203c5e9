package dev.ostrel.client.hook;

import dev.ostrel.client.modules.NameTags;
import java.util.UUID;

/** Puts the product badge in front of product users' name tags. */
public final class EntityRendererHook {
    private EntityRendererHook() {}

    public static String getNameTag(UUID player, String tag) {
        return NameTags.badged(player, tag);
    }

    /** What goes in front of the game's tag: the badge, or nothing. */
    public static String badgePrefix(UUID player, String tag) {
        String badged = getNameTag(player, tag);
        return badged != null && tag != null && badged.length() > tag.length() && badged.endsWith(tag)
                ? badged.substring(0, badged.length() - tag.length()) : "";
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.modules.NameTags;
import java.util.UUID;

/** Puts the product badge in front of product users' name tags. */
public final class EntityRendererHook {
    private EntityRendererHook() {}

    public static String getNameTag(UUID player, String tag) {
        return NameTags.badged(player, tag);
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.NameTags;
import java.util.UUID;

/** Puts the product badge in front of product users' name tags. */
public final class EntityRendererMixin {
    private EntityRendererMixin() {}

    public static String ostrel$getNameTag(UUID player, String tag) {
        return NameTags.badged(player, tag);
    }
}

package dev.ostrel.client.api.cosmetics;

import dev.ostrel.client.avatar.AvatarContext;
import java.util.Optional;

/** A piece that reads the wearer's avatar context. */
public interface AvatarAware extends Cosmetic {
    default Optional<AvatarContext> avatarFor(int entityId) {
        return CosmeticsApi.avatarFor(entityId);
    }
}

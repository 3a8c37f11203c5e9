package dev.ostrel.client.api.cosmetics;

import dev.ostrel.client.avatar.AvatarContext;
import dev.ostrel.client.avatar.AvatarContexts;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import java.util.Optional;

/** The surface pack code builds against. */
public final class CosmeticsApi {
    private CosmeticsApi() {}

    public static final int API_LEVEL = 2;
    public static final int PREVIEW_ID_BASE = -1_000_000;

    private static volatile float partialTick;

    public static boolean isPreviewId(int entityId) {
        return entityId <= PREVIEW_ID_BASE;
    }

    public static int animId(int entityId) {
        return CosmeticsManager.animId(entityId);
    }

    public static Optional<AvatarContext> avatarFor(int entityId) {
        if (isPreviewId(entityId)) {
            return Optional.ofNullable(AvatarContexts.previewOrNull());
        }
        return AvatarContexts.find(animId(entityId));
    }

    public static float partialTick() {
        return partialTick;
    }

    public static void setPartialTick(float partial) {
        partialTick = partial;
    }

    public static Optional<String> optionForState(int entityId, String cosmeticId, String option) {
        return CosmeticsManager.optionForState(entityId, cosmeticId, option);
    }

    public static Optional<Cosmetic> equippedForState(int entityId, CosmeticSlot slot) {
        return CosmeticsManager.equippedForState(entityId, slot);
    }
}

package dev.ostrel.client.api.cosmetics;

import dev.ostrel.client.avatar.AvatarContext;
import dev.ostrel.client.avatar.AvatarContexts;
import java.util.Optional;

/** The surface pack code builds against. */
public final class CosmeticsApi {
    private CosmeticsApi() {}

    public static final int API_LEVEL = 2;
    public static final int PREVIEW_ID_BASE = -1_000_000;

    private static volatile float partialTick;

    /** What only the cosmetics registry knows about a wearer; it plugs itself in when it starts. */
    public interface Registry {
        int animId(int entityId);

        Optional<String> optionForState(int entityId, String cosmeticId, String option);

        Optional<Cosmetic> equippedForState(int entityId, CosmeticSlot slot);
    }

    /** Before the registry starts: every wearer is itself and wears nothing. */
    private static final Registry NONE = new Registry() {
        @Override
        public int animId(int entityId) {
            return entityId;
        }

        @Override
        public Optional<String> optionForState(int entityId, String cosmeticId, String option) {
            return Optional.empty();
        }

        @Override
        public Optional<Cosmetic> equippedForState(int entityId, CosmeticSlot slot) {
            return Optional.empty();
        }
    };

    private static volatile Registry registry = NONE;

    public static void useRegistry(Registry r) {
        registry = r == null ? NONE : r;
    }

    public static boolean isPreviewId(int entityId) {
        return entityId <= PREVIEW_ID_BASE;
    }

    public static int animId(int entityId) {
        return registry.animId(entityId);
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
        return registry.optionForState(entityId, cosmeticId, option);
    }

    public static Optional<Cosmetic> equippedForState(int entityId, CosmeticSlot slot) {
        return registry.equippedForState(entityId, slot);
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.modules.NameTags;

/** Shows the player's own name tag while the self-tag module is on. */
public final class LivingEntityRendererHook {
    private LivingEntityRendererHook() {}

    /** Replaces the game's camera-entity query inside the name-tag test. */
    public static <T> T getCameraEntity(T cameraEntity, boolean renderingLocalPlayer) {
        return renderingLocalPlayer && NameTags.showOwnTag() ? null : cameraEntity;
    }
}

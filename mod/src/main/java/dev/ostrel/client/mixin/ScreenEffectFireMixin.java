package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.LowFire;

/** Draws the first-person fire overlay lower by the module's drop. */
public final class ScreenEffectFireMixin {
    private ScreenEffectFireMixin() {}

    public static float ostrel$fireDrop() {
        return LowFire.drop();
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.modules.LowFire;

/** Draws the first-person fire overlay lower by the module's drop. */
public final class ScreenEffectFireHook {
    private ScreenEffectFireHook() {}

    public static float fireDrop() {
        return LowFire.drop();
    }
}

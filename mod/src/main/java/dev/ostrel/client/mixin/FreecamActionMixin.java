package dev.ostrel.client.mixin;

import dev.ostrel.client.features.modules.Freecam;

/** Attacks, item use and block picking do nothing while freecam is active; true cancels. */
public final class FreecamActionMixin {
    private FreecamActionMixin() {}

    public static boolean ostrel$startAttack() {
        return Freecam.active();
    }

    public static boolean ostrel$continueAttack() {
        return Freecam.active();
    }

    public static boolean ostrel$startUseItem() {
        return Freecam.active();
    }

    public static boolean ostrel$pickBlockOrEntity() {
        return Freecam.active();
    }
}

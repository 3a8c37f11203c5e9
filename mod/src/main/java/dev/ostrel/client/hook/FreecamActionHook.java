package dev.ostrel.client.hook;

import dev.ostrel.client.modules.Freecam;

/** Attacks, item use and block picking do nothing while freecam is active; true cancels. */
public final class FreecamActionHook {
    private FreecamActionHook() {}

    public static boolean startAttack() {
        return Freecam.active();
    }

    public static boolean continueAttack() {
        return Freecam.active();
    }

    public static boolean startUseItem() {
        return Freecam.active();
    }

    public static boolean pickBlockOrEntity() {
        return Freecam.active();
    }
}

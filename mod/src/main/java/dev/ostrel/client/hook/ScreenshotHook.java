package dev.ostrel.client.hook;

import dev.ostrel.client.features.ScreenshotActions;

/** Gives the screenshot message its chat actions. */
public final class ScreenshotHook {
    private ScreenshotHook() {}

    public static <T> T grab(T messageConsumer) {
        return ScreenshotActions.wrap(messageConsumer);
    }
}

package dev.ostrel.client.mixin;

import dev.ostrel.client.features.ScreenshotActions;

/** Gives the screenshot message its chat actions. */
public final class ScreenshotMixin {
    private ScreenshotMixin() {}

    public static <T> T ostrel$grab(T messageConsumer) {
        return ScreenshotActions.wrap(messageConsumer);
    }
}

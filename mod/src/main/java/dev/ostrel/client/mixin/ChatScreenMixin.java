package dev.ostrel.client.mixin;

import dev.ostrel.client.features.ScreenshotActions;

/** Handles clicks on screenshot chat actions; true answers the click. */
public final class ChatScreenMixin {
    private ChatScreenMixin() {}

    public static boolean ostrel$handleComponentClicked(String action) {
        return ScreenshotActions.handleClick(action);
    }

    /** A custom click event with its id and text payload. */
    public static boolean ostrel$handleComponentClicked(String actionId, String payload) {
        return ScreenshotActions.handleClick(actionId, payload);
    }
}

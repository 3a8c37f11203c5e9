package dev.ostrel.client.hook;

import dev.ostrel.client.features.ScreenshotActions;

/** Handles clicks on screenshot chat actions; true answers the click. */
public final class ChatScreenHook {
    private ChatScreenHook() {}

    public static boolean handleComponentClicked(String action) {
        return ScreenshotActions.handleClick(action);
    }

    /** A custom click event with its id and text payload. */
    public static boolean handleComponentClicked(String actionId, String payload) {
        return ScreenshotActions.handleClick(actionId, payload);
    }
}

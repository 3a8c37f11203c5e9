package net.caffeinemc.mods.sodium.client.gui;

import dev.ostrel.client.platform.ScreenPort;

/** A test double of the renderer mod's video screen: only the two fields the takeover reads. */
public final class VideoSettingsScreen implements ScreenPort.GameScreen {
    private final ScreenPort.GameScreen prevScreen;
    private final Object initiallyFocusedPage;

    public VideoSettingsScreen(ScreenPort.GameScreen prevScreen, Object initiallyFocusedPage) {
        this.prevScreen = prevScreen;
        this.initiallyFocusedPage = initiallyFocusedPage;
    }

    public String kind() {
        return "sodium.video";
    }

    public String title() {
        return "Video settings";
    }

    public String className() {
        return getClass().getName();
    }
}

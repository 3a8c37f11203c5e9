package net.minecraft.client.gui.screens.options;

import dev.ostrel.standin.game.GameInternals;
import net.minecraft.client.Minecraft;
import net.minecraft.client.Options;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.network.chat.Component;

/** The stand-in's video settings screen, opened from the options screen, which Escape goes back to. */
public class VideoSettingsScreen extends Screen {
    private final Screen lastScreen;
    private final Options options;

    VideoSettingsScreen(Screen lastScreen, Minecraft minecraft, Options options) {
        super(Component.translatable("options.videoTitle"));
        this.lastScreen = lastScreen;
        this.options = options;
        GameInternals.setField(Screen.class, this, "closeAction",
                (Runnable) () -> Minecraft.getInstance().setScreen(lastScreen));
    }
}

package net.fabricmc.fabric.api.client.screen.v1;

import net.fabricmc.fabric.api.event.Event;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.screens.Screen;

/** The screen events of the event API: the stand-in's screens fire them as they are set. */
public final class ScreenEvents {
    public static final Event<AfterInit> AFTER_INIT = dev.ostrel.standin.fabric.StandinEvent.of(AfterInit.class);

    private ScreenEvents() {}

    @FunctionalInterface
    public interface AfterInit {
        void afterInit(Minecraft client, Screen screen, int scaledWidth, int scaledHeight);
    }
}

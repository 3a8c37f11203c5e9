package net.fabricmc.fabric.api.client.event.lifecycle.v1;

import net.fabricmc.fabric.api.event.Event;
import net.minecraft.client.Minecraft;

/** The event API's events, each an event of the stand-in that the game fires. */
public final class ClientTickEvents {
    public static final Event<StartTick> START_CLIENT_TICK = dev.ostrel.standin.fabric.StandinEvent.of(StartTick.class);
    public static final Event<EndTick> END_CLIENT_TICK = dev.ostrel.standin.fabric.StandinEvent.of(EndTick.class);

    private ClientTickEvents() {}

    @FunctionalInterface
    public interface StartTick {
        void onStartTick(Minecraft client);
    }

    @FunctionalInterface
    public interface EndTick {
        void onEndTick(Minecraft client);
    }
}

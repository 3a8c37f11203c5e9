package net.fabricmc.fabric.api.client.event.lifecycle.v1;

import net.fabricmc.fabric.api.event.Event;
import net.minecraft.client.Minecraft;

/** The event API's events, each an event of the stand-in that the game fires. */
public final class ClientLifecycleEvents {
    public static final Event<ClientStarted> CLIENT_STARTED = dev.ostrel.standin.fabric.StandinEvent.of(ClientStarted.class);
    public static final Event<ClientStopping> CLIENT_STOPPING = dev.ostrel.standin.fabric.StandinEvent.of(ClientStopping.class);

    private ClientLifecycleEvents() {}

    @FunctionalInterface
    public interface ClientStarted {
        void onClientStarted(Minecraft client);
    }

    @FunctionalInterface
    public interface ClientStopping {
        void onClientStopping(Minecraft client);
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.perf.PassengerRetry;
import java.util.function.Consumer;

/** Holds passengers packets whose vehicle is unknown and replays them when it arrives. */
public final class PassengerRetryHook {
    private PassengerRetryHook() {}

    /** True cancels the game's handling: the packet was held. */
    public static boolean setEntityPassengers(int vehicleId, Object packet, boolean vehicleKnown,
                                                     boolean onClientThread, boolean levelLoaded) {
        return PassengerRetry.get().onPassengers(vehicleId, packet, vehicleKnown, onClientThread, levelLoaded);
    }

    /** End of the game's add-entity handling: a held packet for the new entity goes to the game's handler. */
    public static void addEntity(int entityId, Consumer<Object> passengersHandler) {
        Object packet = PassengerRetry.get().take(entityId);
        if (packet != null) {
            passengersHandler.accept(packet);
        }
    }
}

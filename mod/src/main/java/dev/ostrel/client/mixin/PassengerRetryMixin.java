package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.PassengerRetry;
import java.util.function.Consumer;

/** Holds passengers packets whose vehicle is unknown and replays them when it arrives. */
public final class PassengerRetryMixin {
    private PassengerRetryMixin() {}

    /** True cancels the game's handling: the packet was held. */
    public static boolean ostrel$setEntityPassengers(int vehicleId, Object packet, boolean vehicleKnown,
                                                     boolean onClientThread, boolean levelLoaded) {
        return PassengerRetry.get().onPassengers(vehicleId, packet, vehicleKnown, onClientThread, levelLoaded);
    }

    /** End of the game's add-entity handling: a held packet for the new entity goes to the game's handler. */
    public static void ostrel$addEntity(int entityId, Consumer<Object> passengersHandler) {
        Object packet = PassengerRetry.get().take(entityId);
        if (packet != null) {
            passengersHandler.accept(packet);
        }
    }
}

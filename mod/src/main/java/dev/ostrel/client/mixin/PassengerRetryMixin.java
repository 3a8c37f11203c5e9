package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.PassengerRetry;

/** Parks passenger packets whose vehicle is unknown and replays them when it arrives. */
public final class PassengerRetryMixin {
    private PassengerRetryMixin() {}

    /** True cancels the game's handling: the packet was parked. */
    public static boolean ostrel$setEntityPassengers(int vehicleId, boolean vehicleKnown) {
        return PassengerRetry.park(vehicleId, vehicleKnown);
    }

    public static void ostrel$addEntity(int entityId) {
        PassengerRetry.entityAdded(entityId);
    }
}

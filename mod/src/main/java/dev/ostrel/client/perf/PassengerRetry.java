package dev.ostrel.client.perf;

/** Parks passenger packets whose vehicle is not known yet and replays them. */
public final class PassengerRetry {
    private PassengerRetry() {}

    /** Whether the packet was parked. */
    public static boolean park(int vehicleId, boolean vehicleKnown) {
        return false;
    }

    public static void entityAdded(int entityId) {}
}

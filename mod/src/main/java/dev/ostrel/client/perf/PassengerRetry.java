package dev.ostrel.client.perf;

import dev.ostrel.client.platform.Platform;
import java.util.HashMap;
import java.util.Map;
import java.util.function.LongSupplier;

/**
 * Holds passengers packets that arrive before their vehicle entity and replays each once the vehicle
 * is added. At most 64 are held; entries older than 5 s are purged whenever a new one is stored.
 * Client thread only.
 */
public final class PassengerRetry {
    public static final int CAPACITY = 64;
    public static final long MAX_AGE_NANOS = 5_000_000_000L;

    private static final PassengerRetry INSTANCE = new PassengerRetry(() -> Platform.get().clock().nanoTime());

    private record Held(Object packet, long storedAt) {}

    private final LongSupplier clock;
    private final Map<Integer, Held> held = new HashMap<>();

    public PassengerRetry(LongSupplier clock) {
        this.clock = clock;
    }

    public static PassengerRetry get() {
        return INSTANCE;
    }

    /**
     * Start of the game's handling of a passengers packet: true when it was held (or dropped because
     * the buffer is full) and the game's handling must be skipped.
     */
    public boolean onPassengers(int vehicleId, Object packet, boolean vehicleKnown, boolean onClientThread,
                                boolean levelLoaded) {
        if (!onClientThread || !levelLoaded || vehicleKnown) {
            return false;
        }
        store(vehicleId, packet);
        return true;
    }

    /** Stores a packet under its vehicle id; false when the buffer was full and it was dropped. */
    public boolean store(int vehicleId, Object packet) {
        long now = clock.getAsLong();
        held.values().removeIf(h -> now - h.storedAt() > MAX_AGE_NANOS);
        if (held.size() >= CAPACITY && !held.containsKey(vehicleId)) {
            return false;
        }
        held.put(vehicleId, new Held(packet, now));
        return true;
    }

    /** The packet held for an entity id, removed; null when none is held. */
    public Object take(int entityId) {
        Held h = held.remove(entityId);
        return h == null ? null : h.packet();
    }

    public int size() {
        return held.size();
    }
}

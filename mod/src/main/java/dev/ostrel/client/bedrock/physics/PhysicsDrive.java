package dev.ostrel.client.bedrock.physics;

/** What the world did to the wearer during the last tick; every value is 0 unless a drive answers it. */
public interface PhysicsDrive {
    /** Change of the wearer's local forward velocity over the tick, blocks per second. */
    default double forwardAcceleration() {
        return 0;
    }

    default double lateralAcceleration() {
        return 0;
    }

    default double verticalAcceleration() {
        return 0;
    }

    /** Degrees per tick. */
    default double bodyYawDelta() {
        return 0;
    }

    default double headYawDelta() {
        return 0;
    }

    default double headPitchDelta() {
        return 0;
    }

    /** Blocks per second. */
    default double groundSpeed() {
        return 0;
    }

    /** The event's strength this tick, 0 when it did not happen. */
    default double event(PhysicsEvent event) {
        return 0;
    }

    PhysicsDrive NONE = new PhysicsDrive() {};
}

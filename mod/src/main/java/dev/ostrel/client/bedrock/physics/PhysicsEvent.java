package dev.ostrel.client.bedrock.physics;

import java.util.Locale;
import java.util.Optional;

/** Moments of the wearer's motion that can kick a spring or a chain. */
public enum PhysicsEvent {
    LAND("land"), HIT("hit"), JUMP("jump"), STEP("step");

    public static final double LAND_THRESHOLD = 1.5;
    public static final double JUMP_THRESHOLD = 1.5;
    public static final double STEP_DISTANCE = 0.9;

    private final String key;

    PhysicsEvent(String key) {
        this.key = key;
    }

    public String key() {
        return key;
    }

    public static Optional<PhysicsEvent> lookup(String name) {
        String n = name == null ? "" : name.trim().toLowerCase(Locale.ROOT);
        for (PhysicsEvent e : values()) {
            if (e.key.equals(n)) {
                return Optional.of(e);
            }
        }
        return Optional.empty();
    }
}

package dev.ostrel.client.platform;

/** The game's particle type registry. */
public interface ParticleRegistry {
    /** Registers a client particle type by id; false when the id is taken. */
    boolean register(String id);
}

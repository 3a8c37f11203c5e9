package dev.ostrel.client.platform;

/** Client resource reload listeners. */
public interface ResourceReloads {
    /** Registers a listener; prepare runs off the client thread, apply on it. */
    void register(String id, Runnable prepare, Runnable apply);
}

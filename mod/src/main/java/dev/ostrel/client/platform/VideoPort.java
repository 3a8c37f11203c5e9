package dev.ostrel.client.platform;

/**
 * The graphics device, the host's memory and the game's graphics presets, window attributes and
 * sound gain: what the video presets, the window mode and the idle throttle need of the game.
 */
public interface VideoPort {
    /** The render system's current device: adapter name, type ("DISCRETE", ...) and backend name. */
    record Device(String name, String type, String backendName) {}

    /** The current device, or null when the game has none (or cannot tell). */
    default Device device() {
        return null;
    }

    /** Total physical memory in bytes; 0 when the platform does not report it. */
    default long totalMemoryBytes() {
        return 0;
    }

    default int cores() {
        return Runtime.getRuntime().availableProcessors();
    }

    /** Applies one of the game's graphics presets: "FAST", "FANCY", "FABULOUS". */
    default void applyGraphicsPreset(String preset) {}

    /** Rebuilds the game's textures for a new mipmap level; false when unavailable. */
    default boolean updateMaxMipLevel(int level) {
        return false;
    }

    /** Sets the gain of every sound category; false when there is no sound manager yet. */
    default boolean setSoundGain(float gain) {
        return false;
    }

    /** The game window for its mode-change rules; null without one or without GLFW. */
    default GameWindow gameWindow() {
        return null;
    }

    VideoPort NONE = new VideoPort() {};
}

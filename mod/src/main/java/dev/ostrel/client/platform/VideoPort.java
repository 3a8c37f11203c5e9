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

    /** Whether the graphics driver offers an extension ("GL_NVX_gpu_memory_info"). */
    default boolean hasExtension(String name) {
        return false;
    }

    /** GL_MAX_SHADER_STORAGE_BLOCK_SIZE in bytes; 0 when unknown. */
    default long maxShaderStorageBlockSize() {
        return 0;
    }

    /** The first value of GL_VBO_FREE_MEMORY_ATI in KiB; -1 when the driver has no such query. */
    default long freeVboMemoryKib() {
        return -1;
    }

    /** The game window for its mode-change rules; null without one or without GLFW. */
    default GameWindow gameWindow() {
        return null;
    }

    VideoPort NONE = new VideoPort() {};
}

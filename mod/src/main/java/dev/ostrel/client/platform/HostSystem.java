package dev.ostrel.client.platform;

/** The operating system below the game. */
public interface HostSystem {
    /** The operating system name as the runtime reports it. */
    String osName();

    /** Raises the system timer resolution where the system has one to raise; false otherwise. */
    boolean raiseTimerResolution();

    /** An environment variable of the game's process, or null. */
    default String environment(String name) {
        return System.getenv(name);
    }

    /** Asks the game to stop on its own thread. */
    void requestStop();

    /** Shows a folder in the system's file manager; false when the system offers no way to. */
    default boolean openFolder(java.nio.file.Path dir) {
        return false;
    }
}

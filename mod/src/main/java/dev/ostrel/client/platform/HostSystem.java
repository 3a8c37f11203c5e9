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
}

package dev.ostrel.standin.loader;

import java.nio.file.Path;

/** What the stand-in game is started with. */
public record LaunchOptions(Path gameDir, Path modsDir, String gameVersion, String javaVersion, String osName,
                            boolean manualClock, boolean printLog, boolean debugLog, String userName) {
    public static LaunchOptions forTest(Path gameDir) {
        return new LaunchOptions(gameDir, gameDir.resolve("mods"), "26.2", "25", "Linux", true, false, true, "Player");
    }

    public LaunchOptions withGameVersion(String version) {
        return new LaunchOptions(gameDir, modsDir, version, javaVersion, osName, manualClock, printLog, debugLog, userName);
    }

    public LaunchOptions withJavaVersion(String version) {
        return new LaunchOptions(gameDir, modsDir, gameVersion, version, osName, manualClock, printLog, debugLog, userName);
    }

    public LaunchOptions withOsName(String name) {
        return new LaunchOptions(gameDir, modsDir, gameVersion, javaVersion, name, manualClock, printLog, debugLog, userName);
    }
}

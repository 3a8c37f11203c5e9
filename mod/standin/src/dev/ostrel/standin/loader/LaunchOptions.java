package dev.ostrel.standin.loader;

import java.nio.file.Path;
import java.util.List;

/** What the stand-in game is started with. */
public record LaunchOptions(Path gameDir, Path modsDir, String gameVersion, String javaVersion, String osName,
                            boolean manualClock, boolean printLog, boolean debugLog, String userName,
                            List<String> launchArguments) {
    public static LaunchOptions forTest(Path gameDir) {
        return new LaunchOptions(gameDir, gameDir.resolve("mods"), "26.2", "25", "Linux", true, false, true, "Player", List.of());
    }

    public LaunchOptions withGameVersion(String version) {
        return new LaunchOptions(gameDir, modsDir, version, javaVersion, osName, manualClock, printLog, debugLog, userName,
                launchArguments);
    }

    public LaunchOptions withJavaVersion(String version) {
        return new LaunchOptions(gameDir, modsDir, gameVersion, version, osName, manualClock, printLog, debugLog, userName,
                launchArguments);
    }

    public LaunchOptions withOsName(String name) {
        return new LaunchOptions(gameDir, modsDir, gameVersion, javaVersion, name, manualClock, printLog, debugLog, userName,
                launchArguments);
    }

    /** The game's own command line, as the loader hands it to mods (the account's token among it). */
    public LaunchOptions withLaunchArguments(String... arguments) {
        return new LaunchOptions(gameDir, modsDir, gameVersion, javaVersion, osName, manualClock, printLog, debugLog,
                userName, List.of(arguments));
    }
}

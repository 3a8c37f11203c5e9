package dev.ostrel.standin.loader;

import java.io.File;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The stand-in game as a program: the game process that launcher tests start, with {@code -jar} or
 * as a launch starts the game (its jars on the class path, this main class named). It loads the mods
 * folder, runs the client for a number of ticks with the mods' hooks and files, prints its log on
 * standard output and exits. See mod/README.md for its command line.
 */
public final class Main {
    public static final String CRASH_MARKER = "#@!@# Game crashed!";

    private Main() {}

    public static void main(String[] args) throws Exception {
        Map<String, String> a = new HashMap<>();
        for (int i = 0; i < args.length; i++) {
            if (args[i].startsWith("--") && i + 1 < args.length && !args[i + 1].startsWith("--")) {
                a.put(args[i].substring(2), args[++i]);
            } else if (args[i].startsWith("--")) {
                a.put(args[i].substring(2), "");
            }
        }
        Path gameDir = Path.of(a.getOrDefault("gameDir", ".")).toAbsolutePath().normalize();
        // The launcher names the mods folder as the real loader reads it; standin.modsDir overrides it.
        Path modsDir = Path.of(prop("standin.modsDir", prop("fabric.modsFolder", gameDir.resolve("mods").toString())));
        String versionArg = a.getOrDefault("version", "");
        String gameVersion = prop("standin.gameVersion",
                versionArg.matches("\\d+(\\.\\d+)+.*") ? versionArg : "26.2");
        String javaVersion = prop("standin.javaVersion", Integer.toString(Runtime.version().feature()));
        String osName = prop("standin.osName", System.getProperty("os.name", ""));
        // The mod reads the operating system off the runtime, as on the real game: the game's process runs as that system.
        System.setProperty("os.name", osName);
        LaunchOptions options = new LaunchOptions(gameDir, modsDir, gameVersion, javaVersion, osName, false, true,
                Boolean.parseBoolean(prop("standin.debug", "false")), a.getOrDefault("username", "Player"),
                List.of(args));
        int ticks = Integer.parseInt(prop("standin.ticks", "100"));
        long tickMillis = Long.parseLong(prop("standin.tickMillis", "0"));
        int exitCode = Integer.parseInt(prop("standin.exitCode", "0"));
        int crashAt = Integer.parseInt(prop("standin.crashAtTick", "-1"));
        boolean hang = Boolean.parseBoolean(prop("standin.hang", "false"));
        // On the frame clock time moves only with the frames, so ticks follow one another at once.
        boolean frameClock = Boolean.parseBoolean(prop(StandinLoader.FRAME_CLOCK, "false"));
        long pause = frameClock ? tickMillis : Math.max(tickMillis, hang ? 50 : 0);
        String world = prop("standin.world", "");

        System.out.println("Setting user: " + options.userName());
        GameControl game;
        try {
            game = StandinLoader.launch(options, classPath());
        } catch (StandinLoader.LaunchException e) {
            System.out.println("Incompatible mods found! " + e.getMessage());
            System.exit(1);
            return;
        }
        if (!world.isEmpty()) {
            game.joinWorld(world);
        }
        for (int t = 0; (hang || t < ticks) && !game.stopRequested(); t++) {
            if (t == crashAt) {
                crash();
            }
            game.tick(1);
            if (pause > 0) {
                Thread.sleep(pause);
            }
        }
        if (crashAt >= ticks) {
            crash();
        }
        if (!world.isEmpty()) {
            game.leaveWorld();
        }
        game.shutdown();
        System.out.println("Stopping!");
        System.out.flush();
        System.exit(exitCode);
    }

    /** The jars the program was started with (`-cp` or `-jar`): the game's own, as a launch names them. */
    private static List<Path> classPath() {
        List<Path> jars = new ArrayList<>();
        for (String entry : System.getProperty("java.class.path", "").split(File.pathSeparator)) {
            if (!entry.isEmpty()) {
                jars.add(Path.of(entry).toAbsolutePath().normalize());
            }
        }
        return jars;
    }

    private static void crash() {
        System.out.println("// Scripted crash of the stand-in game");
        System.out.println("Description: scripted crash");
        System.out.println(CRASH_MARKER + " Scripted crash");
        System.out.flush();
        System.exit(Integer.parseInt(prop("standin.crashExitCode", "-1")));
    }

    private static String prop(String name, String fallback) {
        String v = System.getProperty(name);
        return v == null || v.isEmpty() ? fallback : v;
    }
}

package dev.ostrel.standin.game;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.standin.loader.LaunchOptions;
import java.io.IOException;
import java.io.PrintWriter;
import java.io.StringWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.LocalTime;
import java.time.format.DateTimeFormatter;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * The in-memory client of the stand-in game: what its game, event-API and library classes answer from, and
 * what its own control surface ({@link StandinGame}, {@link StandinClient}, {@link StandinBench}) steers. It
 * is the game's state, not a port: the mod reaches it only through the game's classes.
 */
final class ClientData {
    private static final DateTimeFormatter TIME = DateTimeFormatter.ofPattern("HH:mm:ss");

    final LaunchOptions options;
    final Map<String, String> versions;
    /** The game's log, as "LEVEL logger: message" lines. */
    final List<String> log = new CopyOnWriteArrayList<>();

    /** Payloads sent to the server ("channel size"), and the channels the server joined takes. */
    final List<String> sent = new CopyOnWriteArrayList<>();
    final Set<String> serverChannels = new LinkedHashSet<>();

    /** The game's key mappings by name: presses a test queues and whether the key is held. */
    final Map<String, Key> keys = new LinkedHashMap<>();
    /** The numeric options, as options.txt holds them. */
    final Map<String, Double> gameOptions = new LinkedHashMap<>();
    /** The options file's "resourcePacks" (the selected packs' ids, lowest first); null while it has none. */
    volatile List<String> resourcePacks;
    /** The pixels of each texture the game's texture manager holds, and its size, by id. */
    final Map<String, int[]> textures = new LinkedHashMap<>();
    final Map<String, int[]> textureSizes = new LinkedHashMap<>();
    /** The frame the GUI draws into, recorded op by op. */
    final RecordingCanvas canvas = new RecordingCanvas(1920, 1080);
    /** Whether the world open is the client's own (an integrated server). */
    boolean singleplayer;
    /** The boss bars and the sidebar's title the game's own HUD elements draw (none by default). */
    int bossBars;
    String sidebarTitle;
    String clipboardText;
    boolean levelLoaded;
    long levelTicks;
    String serverAddress;
    volatile boolean minimized;
    /** The render system's device, once the game made one. */
    volatile com.mojang.blaze3d.systems.GpuDevice device;
    /** Local chat lines the mod added: the lead text, then the link in brackets when there is one. */
    final List<String> chatLines = new CopyOnWriteArrayList<>();
    /** The worlds left and the servers connected to, in order. */
    final List<String> connections = new CopyOnWriteArrayList<>();

    ClientData(LaunchOptions options, Map<String, String> versions) {
        this.options = options;
        this.versions = versions;
        gameOptions.put("chatScale", 1.0);
        gameOptions.put("chatHeightUnfocused", 0.4375);
        gameOptions.put("textBackgroundOpacity", 0.5);
        gameOptions.put("gamma", 0.5);
        readOptionsFile();
    }

    /** A key mapping's state. */
    static final class Key {
        int pending;
        boolean down;

        boolean consumeClick() {
            if (pending > 0) {
                pending--;
                return true;
            }
            return false;
        }
    }

    Path optionsFile() {
        return options.gameDir().resolve("options.txt");
    }

    private void readOptionsFile() {
        try {
            for (String line : Files.readAllLines(optionsFile(), StandardCharsets.UTF_8)) {
                int colon = line.indexOf(':');
                if (colon > 0 && line.substring(0, colon).equals("resourcePacks")) {
                    resourcePacks = packIds(line.substring(colon + 1).trim());
                } else if (colon > 0) {
                    try {
                        gameOptions.put(line.substring(0, colon), Double.parseDouble(line.substring(colon + 1).trim()));
                    } catch (NumberFormatException ignored) {
                        // non-numeric options are not modelled
                    }
                }
            }
        } catch (IOException ignored) {
            // no options file yet: the defaults apply
        }
    }

    /** A JSON array of strings as the options file writes it: ["vanilla","file/Alpha.zip"]. */
    private static List<String> packIds(String json) {
        List<String> ids = new java.util.ArrayList<>();
        try {
            for (com.google.gson.JsonElement e : com.google.gson.JsonParser.parseString(json).getAsJsonArray()) {
                ids.add(e.getAsString());
            }
        } catch (RuntimeException e) {
            return null;
        }
        return List.copyOf(ids);
    }

    void writeOptionsFile() {
        StringBuilder sb = new StringBuilder();
        gameOptions.forEach((k, v) -> sb.append(k).append(':').append(v).append('\n'));
        List<String> packs = resourcePacks;
        if (packs != null) {
            com.google.gson.JsonArray a = new com.google.gson.JsonArray();
            packs.forEach(a::add);
            sb.append("resourcePacks:").append(a).append('\n');
        }
        try {
            Files.createDirectories(options.gameDir());
            Files.writeString(optionsFile(), sb.toString(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            logLine("standin", LogPort.Level.ERROR, "Failed to save options: " + e, null);
        }
    }

    void logLine(String logger, LogPort.Level level, String message, Throwable error) {
        String entry = level + " " + logger + ": " + message;
        log.add(entry);
        if (error != null) {
            StringWriter sw = new StringWriter();
            error.printStackTrace(new PrintWriter(sw));
            log.add(sw.toString().trim());
        }
        if (options.printLog() && (level != LogPort.Level.DEBUG || options.debugLog())) {
            System.out.println("[" + LocalTime.now().format(TIME) + "] [Render thread/" + level + "]: (" + logger
                    + ") " + message);
            if (error != null) {
                error.printStackTrace(System.out);
            }
        }
    }
}

package dev.ostrel.standin.loader;

import java.nio.file.Path;
import java.util.List;

/**
 * How a test or the program drives a running stand-in game. Shared between the loader and the game
 * class loader, so it uses plain types only.
 */
public interface GameControl {
    /** Runs client ticks; each advances a manual clock by 50 ms. */
    void tick(int ticks);

    /** Advances the manual clock without ticking. */
    void advanceMillis(long millis);

    /** Every log line so far, as "LEVEL logger: message". */
    List<String> log();

    /**
     * Opens the game's screen of the given kind ("title", "pause", "options.video", "packs"; the last two over
     * the screen shown, as the options screen opens them), or closes the screen shown on null; a kind the game
     * has no screen for opens nothing.
     */
    void openScreen(String kind);

    /** The kind of the open screen, or null. */
    String screen();

    /** Creates (when missing) and joins a singleplayer world, saving its level data once. */
    void joinWorld(String name);

    void leaveWorld();

    /** Another player in the open world at (x, y, z), on the tab list too when listed. */
    void addPlayer(java.util.UUID id, String name, double x, double y, double z, boolean listed);

    /** A player on the open world's tab list only. */
    void listPlayer(java.util.UUID id, String name);

    /** A numeric game option. */
    double option(String key);

    void setOption(String key, double value);

    /** Saves the options to options.txt. */
    void saveOptions();

    /**
     * What the last frame drew into the GUI, in order: "fill x,y wxh #argb", "text x,y text",
     * "blit texture x,y wxh" (GUI coordinates).
     */
    List<String> guiFrame();

    /** The textures the game's texture manager holds, by id, with their size ("wxh"). */
    java.util.Map<String, String> textures();

    /** The simple names of the hooks that were woven. */
    List<String> wovenHooks();

    /** Calls the client resource reload listeners. */
    void reloadResources();

    /** Shows a chat message in the client's chat (the game's incoming-message events are not bound). */
    void chat(String text);

    /** The lines the client's chat took, in order, with the action-bar messages as "[action bar] text". */
    List<String> chatLines();

    /**
     * Splits the client's GUI as 26.2 does: its chat and action bar move to the {@code Hud} in its {@code hud}
     * field, and the GUI's own chat and action-bar members are gone.
     */
    void splitGui();

    /** Types a command line ("/...") in chat: the client command's replies, or where the line went. */
    List<String> command(String line);

    /** What the game suggests for the last, partly typed word of a command line. */
    List<String> suggest(String line);

    /** The worlds left and servers connected to, in order. */
    List<String> connections();

    Path gameDir();

    /** Whether something asked the game to stop. */
    boolean stopRequested();

    /** Calls a public static method without arguments in the game's class loader (a test probe). */
    Object callStatic(String className, String method);

    /** Whether the game's class loader can load a class (mods and their nested jars included). */
    boolean canLoad(String className);

    /** Runs the client-stopping callbacks. */
    void shutdown();

    /** The pointer (left button) pressed, dragged and released at GUI pixels on the screen shown. */
    void mouseDown(double x, double y);

    void mouseDrag(double x, double y, boolean shift);

    void mouseUp(double x, double y);

    /** The wheel turned over the screen shown (notches; up is positive). */
    void scroll(double x, double y, double notches);

    /** A key pressed (GLFW key code) on the screen shown. */
    void key(int key, boolean ctrl, boolean shift);

    /** A character typed on the screen shown. */
    void type(char c);

    /** Files dropped on the game window, handed to the screen shown as the game's window does. */
    void dropFiles(java.util.List<java.nio.file.Path> files);
}

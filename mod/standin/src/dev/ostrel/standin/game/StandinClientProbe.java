package dev.ostrel.standin.game;

import java.util.ArrayList;
import java.util.List;
import net.minecraft.client.Minecraft;
import net.minecraft.client.multiplayer.ServerData;
import net.minecraft.server.packs.repository.Pack;
import net.minecraft.server.packs.repository.PackRepository;
import net.minecraft.world.scores.DisplaySlot;
import net.minecraft.world.scores.Objective;
import net.minecraft.world.scores.PlayerTeam;
import net.minecraft.world.scores.Scoreboard;

/**
 * Test probes for the client's own state in the loaded game: the server joined, the frame counter, the
 * resource packs selected, the HUD and debug-overlay toggles and the level's sidebar, each set on the game's own objects as
 * its connection, frame loop, pack screen, keys and server would.
 */
public final class StandinClientProbe {
    private StandinClientProbe() {}

    /** Joined to a server of the list ("Hub" at play.example.net), the frame counter at 144. */
    public static void joinServer() {
        Minecraft client = Minecraft.getInstance();
        GameInternals.setField(Minecraft.class, client, "currentServer",
                new ServerData("Hub", "play.example.net", ServerData.Type.OTHER));
        GameInternals.setField(Minecraft.class, client, "fps", 144);
    }

    /** Every pack on offer selected, in the order the repository offers them (the required one stays lowest). */
    public static void selectEveryPack() {
        PackRepository repository = Minecraft.getInstance().getResourcePackRepository();
        repository.reload();
        List<String> ids = new ArrayList<>();
        for (Pack p : repository.getAvailablePacks()) {
            ids.add(p.getId());
        }
        repository.setSelected(ids);
    }

    /** The player hides the HUD (F1): on the options in a whole GUI, on the GUI's {@code Hud} once it is split. */
    public static void hideHud() {
        Minecraft client = Minecraft.getInstance();
        if (client.gui.hud != null) {
            GameInternals.setField(net.minecraft.client.gui.Hud.class, client.gui.hud, "hidden", true);
        } else {
            client.options.hideGui = true;
        }
    }

    /** The player shows the debug overlay (F3). */
    public static void showDebugOverlay() {
        GameInternals.setField(net.minecraft.client.gui.components.debug.DebugScreenEntryList.class,
                Minecraft.getInstance().debugEntries, "overlayVisible", true);
    }

    /** Whether the game's sprint key is held (by the player or set down). */
    public static Object sprintHeld() {
        return Minecraft.getInstance().options.keySprint.isDown();
    }

    /**
     * The server's sidebar in the open level, "Bed Wars": Bob (7, on the red team, shown as "[R] Bob *"), then
     * alice and Carol tied at 3, and a hidden "#timer" score (9); a score of another objective, which the
     * sidebar does not show.
     */
    public static void sidebar() {
        Scoreboard board = Minecraft.getInstance().level.getScoreboard();
        Objective bedWars = GameInternals.construct(Objective.class, new Class<?>[] {String.class}, "Bed Wars");
        Objective other = GameInternals.construct(Objective.class, new Class<?>[] {String.class}, "Kills");
        call(board, "display", new Class<?>[] {DisplaySlot.class, Objective.class}, DisplaySlot.SIDEBAR, bedWars);
        score(board, bedWars, "Carol", 3);
        score(board, bedWars, "#timer", 9);
        score(board, bedWars, "Bob", 7);
        score(board, bedWars, "alice", 3);
        score(board, other, "Dave", 40);
        PlayerTeam red = GameInternals.construct(PlayerTeam.class, new Class<?>[] {String.class, String.class},
                "[R] ", " *");
        call(board, "join", new Class<?>[] {String.class, PlayerTeam.class}, "Bob", red);
    }

    /** The sidebar taken off again. */
    public static void clearSidebar() {
        call(Minecraft.getInstance().level.getScoreboard(), "display",
                new Class<?>[] {DisplaySlot.class, Objective.class}, DisplaySlot.SIDEBAR, null);
    }

    private static void score(Scoreboard board, Objective objective, String owner, int value) {
        call(board, "setScore", new Class<?>[] {Objective.class, String.class, int.class}, objective, owner, value);
    }

    private static void call(Scoreboard board, String method, Class<?>[] types, Object... args) {
        GameInternals.call(Scoreboard.class, board, method, types, args);
    }
}

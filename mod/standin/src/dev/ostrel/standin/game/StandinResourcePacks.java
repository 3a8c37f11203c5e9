package dev.ostrel.standin.game;

import java.nio.file.Path;
import java.util.List;
import net.minecraft.client.Minecraft;
import net.minecraft.server.packs.repository.PackRepository;

/**
 * The stand-in game's side of its resource packs: the folder its pack repository reads, and what the
 * repository and the client recorded (read through the game classes' private state).
 */
public final class StandinResourcePacks {
    private StandinResourcePacks() {}

    /** The game folder's resourcepacks. */
    public static Path folder() {
        return StandinGame.current().gameDir().resolve("resourcepacks");
    }

    /** Every selection the repository was given, lowest first, one per set. */
    @SuppressWarnings("unchecked")
    static List<List<String>> selections() {
        return (List<List<String>>) GameInternals.field(repository(), "selections");
    }

    /** The repository's selected pack ids, lowest first. */
    @SuppressWarnings("unchecked")
    static List<String> selected() {
        return List.copyOf((List<String>) GameInternals.field(repository(), "selected"));
    }

    /** How many resource reloads the client ran. */
    static int reloads() {
        return (Integer) GameInternals.field(Minecraft.getInstance(), "resourceReloads");
    }

    static PackRepository repository() {
        return Minecraft.getInstance().getResourcePackRepository();
    }
}

package dev.ostrel.standin.game;

import dev.ostrel.client.packs.GamePacks;
import dev.ostrel.client.packs.PackHub;
import dev.ostrel.client.platform.Platform;
import java.util.List;
import java.util.Optional;
import java.util.stream.Collectors;

/**
 * Test probes for the resource packs in the loaded game: the packs screen's selection model over the
 * platform's pack port, as the packs screen makes it, and what the game's pack repository and client
 * recorded.
 */
public final class StandinPackProbe {
    private StandinPackProbe() {}

    private static PackHub.Model model;

    private static String titles(List<? extends PackHub.Entry> entries) {
        return entries.stream().map(PackHub.Entry::title).collect(Collectors.joining(", "));
    }

    /** Opens the selection model: "selected {titles} | on offer {titles}", highest first as shown. */
    public static String open() {
        model = GamePacks.model(Platform.get().packs());
        return "selected " + titles(model.selected()) + " | on offer " + titles(model.unselected());
    }

    /** Selects every pack on offer (each lands above the ones selected before) and commits. */
    public static String selectAllAndCommit() {
        for (PackHub.Entry e : List.copyOf(model.unselected())) {
            e.select();
        }
        model.commit();
        return "repository " + StandinResourcePacks.selected() + " reloads "
                + StandinResourcePacks.reloads();
    }

    /** The repository's selected pack ids, lowest first. */
    public static String selected() {
        return StandinResourcePacks.selected().toString();
    }

    /** Every selection the repository was given. */
    public static String selections() {
        return StandinResourcePacks.selections().toString();
    }

    /** The root pack.png of a pack through the port, as the icon cache reads it: its size, or "none". */
    public static String icon() throws Exception {
        Optional<byte[]> png = Platform.get().packs().rootFile("file/Folder Pack", "pack.png");
        return png.map(b -> b.length + " bytes").orElse("none");
    }
}

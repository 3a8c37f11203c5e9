package net.minecraft.server.packs.repository;

import dev.ostrel.standin.game.StandinClient;
import dev.ostrel.standin.game.StandinResourcePacks;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collection;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.stream.Stream;

/**
 * The stand-in's resource-pack repository: the built-in "vanilla" pack (required, fixed at the bottom)
 * and every .zip or folder of the game folder's resourcepacks as "file/{name}", found by a reload. The
 * selection is kept lowest first; setting it keeps only packs on offer, adds a required pack that was left
 * out and puts the fixed packs back in their place, as the game's repository does. When it is built it selects
 * the packs the options file's "resourcePacks" names, as the game does at start.
 */
public class PackRepository {
    private final Map<String, Pack> available = new LinkedHashMap<>();
    private final List<String> selected = new CopyOnWriteArrayList<>(List.of("vanilla"));
    /** Each selection set, in order, for the stand-in's own reads. */
    private final List<List<String>> selections = new CopyOnWriteArrayList<>();

    PackRepository() {
        reload();
        List<String> saved = StandinClient.savedResourcePacks();
        if (saved != null) {
            // The game selects the packs its options file names when it builds the repository.
            select(saved);
        }
    }

    public synchronized void reload() {
        available.clear();
        available.put("vanilla", new Pack("vanilla", "Default", true, true));
        Path dir = StandinResourcePacks.folder();
        if (Files.isDirectory(dir)) {
            try (Stream<Path> s = Files.list(dir)) {
                s.sorted().forEach(p -> {
                    String n = p.getFileName().toString();
                    if (Files.isDirectory(p) || n.toLowerCase(Locale.ROOT).endsWith(".zip")) {
                        available.put("file/" + n, new Pack("file/" + n, n, false, false));
                    }
                });
            } catch (IOException e) {
                // the packs read so far
            }
        }
        selected.removeIf(id -> !available.containsKey(id));
    }

    public synchronized Collection<Pack> getAvailablePacks() {
        return List.copyOf(available.values());
    }

    /** The selected packs, lowest first, as the selection holds them. */
    public synchronized Collection<Pack> getSelectedPacks() {
        List<Pack> packs = new ArrayList<>();
        for (String id : selected) {
            Pack p = available.get(id);
            if (p != null) {
                packs.add(p);
            }
        }
        return packs;
    }

    public synchronized void setSelected(Collection<String> ids) {
        selections.add(select(ids));
    }

    private List<String> select(Collection<String> ids) {
        List<String> next = new ArrayList<>();
        for (String id : ids) {
            Pack p = available.get(id);
            if (p != null && !next.contains(id) && !p.isFixedPosition()) {
                next.add(id);
            }
        }
        for (Pack p : available.values()) {
            if (p.isFixedPosition() && (p.isRequired() || ids.contains(p.getId()))) {
                next.add(0, p.getId());
            } else if (p.isRequired() && !next.contains(p.getId())) {
                next.add(0, p.getId());
            }
        }
        selected.clear();
        selected.addAll(next);
        return List.copyOf(next);
    }
}

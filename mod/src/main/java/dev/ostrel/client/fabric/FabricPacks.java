package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.PackRepository;
import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import net.minecraft.client.Minecraft;
import net.minecraft.client.Options;

/**
 * The resource packs on the game: the packs the client's pack repository offers and its selection, set
 * on the repository, written to the options' resource-pack list and saved to the options file (so it lasts
 * past a restart, as the game's own pack screen keeps it), then applied by the client's resource reload.
 * The folder is the game folder's "resourcepacks" as the fallback names it, and a folder pack's root files
 * ("file/{name}") are read from it. A pack's fixed position is not bound: every pack reads as movable, and
 * the options file lists every selected pack, fixed ones too. Before the client exists, and once a member
 * is missing in this game, the fallback answers; a game without the options' list keeps the selection
 * until it stops, with one line.
 */
final class FabricPacks implements PackRepository, PartlyBound {
    private final PackRepository fallback;
    private final GameCalls calls;
    private final GameCalls optionsFile;

    FabricPacks(PackRepository fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("resource packs", log);
        this.optionsFile = new GameCalls("resource packs' options file", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("a resource pack's fixed position");
    }

    private static net.minecraft.server.packs.repository.PackRepository repository() {
        Minecraft client = Minecraft.getInstance();
        return client == null ? null : client.getResourcePackRepository();
    }

    @Override
    public Path resourcePackDir() {
        return fallback.resourcePackDir();
    }

    private List<PackRepository.Pack> offered(net.minecraft.server.packs.repository.PackRepository repo) {
        List<PackRepository.Pack> out = new ArrayList<>();
        for (net.minecraft.server.packs.repository.Pack p : repo.getAvailablePacks()) {
            out.add(new PackRepository.Pack(p.getId(), p.getTitle().getString(), p.isRequired(), false));
        }
        return List.copyOf(out);
    }

    @Override
    public List<PackRepository.Pack> reload() {
        return calls.get(() -> {
            var repo = repository();
            if (repo == null) {
                return null;
            }
            repo.reload();
            return offered(repo);
        }, fallback::reload);
    }

    @Override
    public List<PackRepository.Pack> available() {
        return calls.get(() -> {
            var repo = repository();
            return repo == null ? null : offered(repo);
        }, fallback::available);
    }

    @Override
    public List<String> selected() {
        return calls.get(() -> {
            var repo = repository();
            return repo == null ? null : ids(repo.getSelectedPacks());
        }, fallback::selected);
    }

    @Override
    public void selectAndApply(List<String> ids) {
        boolean applied = calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            var repo = client == null ? null : client.getResourcePackRepository();
            if (repo == null) {
                return null;
            }
            repo.setSelected(List.copyOf(ids));
            // The repository's own selection (required packs added, ones it does not offer left out) is what
            // the options file keeps, as the game's pack screen saves it before reloading.
            List<String> kept = ids(repo.getSelectedPacks());
            optionsFile.get(() -> {
                Options options = client.options;
                if (options == null || options.resourcePacks == null) {
                    return null;
                }
                options.resourcePacks.clear();
                options.resourcePacks.addAll(kept);
                options.save();
                return Boolean.TRUE;
            }, () -> Boolean.FALSE);
            client.reloadResourcePacks();
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
        if (!applied) {
            fallback.selectAndApply(ids);
        }
    }

    private static List<String> ids(java.util.Collection<net.minecraft.server.packs.repository.Pack> packs) {
        List<String> out = new ArrayList<>(packs.size());
        for (net.minecraft.server.packs.repository.Pack p : packs) {
            out.add(p.getId());
        }
        return List.copyOf(out);
    }

    /** A root file of a folder pack ("file/{name}", a folder or a .zip in the packs folder). */
    @Override
    public Optional<byte[]> rootFile(String packId, String name) throws IOException {
        return PackRepository.folderPackFile(resourcePackDir(), packId, name);
    }
}

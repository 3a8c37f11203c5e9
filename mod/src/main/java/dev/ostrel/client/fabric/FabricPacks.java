package dev.ostrel.client.fabric;

import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.PackRepository;
import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import net.minecraft.client.Minecraft;

/**
 * The resource packs on the game: the packs the client's pack repository offers and its selection, set
 * on the repository and applied by the client's resource reload. The folder is the game folder's
 * "resourcepacks" as the fallback names it, and a folder pack's root files ("file/{name}") are read from
 * it. A pack's fixed position and writing the selection to the options file are not bound: every pack
 * reads as movable, and the selection lasts until the game stops. Before the client exists, and once a
 * member is missing in this game, the fallback answers.
 */
final class FabricPacks implements PackRepository, PartlyBound {
    private final PackRepository fallback;
    private final GameCalls calls;

    FabricPacks(PackRepository fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("resource packs", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("a resource pack's fixed position", "storing the pack selection in the options file");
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
            return repo == null ? null : List.copyOf(repo.getSelectedIds());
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
            client.reloadResourcePacks();
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
        if (!applied) {
            fallback.selectAndApply(ids);
        }
    }

    /** A root file of a folder pack ("file/{name}", a folder or a .zip in the packs folder). */
    @Override
    public Optional<byte[]> rootFile(String packId, String name) throws IOException {
        return PackRepository.folderPackFile(resourcePackDir(), packId, name);
    }
}

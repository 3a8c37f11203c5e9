package dev.ostrel.testing;

import dev.ostrel.client.platform.PackRepository;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.stream.Stream;

/**
 * A test double of the pack repository port for unit tests: the built-in "vanilla" pack (required, fixed at the bottom) and every
 * .zip or folder in its folder as "file/{name}"; the selection is kept lowest first, as the game's is.
 */
public final class FakePacks implements PackRepository {
    private final Path dir;
    private final List<Pack> available = new CopyOnWriteArrayList<>();
    public final List<String> selected = new CopyOnWriteArrayList<>(List.of("vanilla"));
    /** Each selection the mod stored and applied, in order. */
    public final List<List<String>> applied = new CopyOnWriteArrayList<>();

    public FakePacks(Path dir) {
        this.dir = dir;
        reload();
    }

    @Override
    public Path resourcePackDir() {
        return dir;
    }

    @Override
    public synchronized List<Pack> reload() {
        List<Pack> found = new ArrayList<>(List.of(new Pack("vanilla", "Default", true, true)));
        if (Files.isDirectory(dir)) {
            try (Stream<Path> s = Files.list(dir)) {
                s.sorted().forEach(p -> {
                    String n = p.getFileName().toString();
                    if (Files.isDirectory(p) || n.toLowerCase(java.util.Locale.ROOT).endsWith(".zip")) {
                        found.add(new Pack("file/" + n, n, false, false));
                    }
                });
            } catch (IOException e) {
                // the packs read so far
            }
        }
        available.clear();
        available.addAll(found);
        return List.copyOf(found);
    }

    @Override
    public List<Pack> available() {
        return List.copyOf(available);
    }

    @Override
    public List<String> selected() {
        return List.copyOf(selected);
    }

    @Override
    public void selectAndApply(List<String> ids) {
        selected.clear();
        selected.addAll(ids);
        applied.add(List.copyOf(ids));
    }

    @Override
    public Optional<byte[]> rootFile(String packId, String name) throws IOException {
        return PackRepository.folderPackFile(dir, packId, name);
    }
}

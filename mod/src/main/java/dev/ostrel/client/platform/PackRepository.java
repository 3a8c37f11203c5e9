package dev.ostrel.client.platform;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Optional;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/** The game's resource-pack repository: its folder, the packs it offers and the selection it applies. */
public interface PackRepository {
    /** One pack the repository offers: its id ("file/…" for folder packs), title and placement rules. */
    record Pack(String id, String title, boolean required, boolean fixedPosition) {}

    Path resourcePackDir();

    /** Re-reads the pack folder; then every pack on offer. */
    List<Pack> reload();

    /** Every pack on offer as last read, without reading the folder again. */
    List<Pack> available();

    /** The ids of the selected packs, lowest first (the last one wins). */
    List<String> selected();

    /** Stores the selection in the options and lets the game reload its resources. */
    void selectAndApply(List<String> ids);

    /** A file at the root of a pack ("pack.png"); empty when the pack or the file is missing. */
    Optional<byte[]> rootFile(String packId, String name) throws IOException;

    /**
     * A root file of the folder pack {@code packId} ("file/{name}": a folder or a .zip in {@code packsDir});
     * empty for another kind of pack, a name that climbs out, or a pack or file that is missing.
     */
    static Optional<byte[]> folderPackFile(Path packsDir, String packId, String name) throws IOException {
        if (!packId.startsWith("file/") || name.contains("..")) {
            return Optional.empty();
        }
        Path p = packsDir.resolve(packId.substring(5)).normalize();
        if (!p.startsWith(packsDir.normalize())) {
            return Optional.empty();
        }
        if (Files.isDirectory(p)) {
            Path f = p.resolve(name);
            return Files.isRegularFile(f) ? Optional.of(Files.readAllBytes(f)) : Optional.empty();
        }
        if (!Files.isRegularFile(p)) {
            return Optional.empty();
        }
        try (ZipFile zip = new ZipFile(p.toFile())) {
            ZipEntry e = zip.getEntry(name);
            if (e == null) {
                return Optional.empty();
            }
            try (InputStream in = zip.getInputStream(e)) {
                return Optional.of(in.readAllBytes());
            }
        }
    }

    PackRepository NONE = new PackRepository() {
        @Override
        public Path resourcePackDir() {
            return Platform.get().loader().gameDir().resolve("resourcepacks");
        }

        @Override
        public List<Pack> reload() {
            return List.of();
        }

        @Override
        public List<Pack> available() {
            return List.of();
        }

        @Override
        public List<String> selected() {
            return List.of();
        }

        @Override
        public void selectAndApply(List<String> ids) {}

        @Override
        public Optional<byte[]> rootFile(String packId, String name) {
            return Optional.empty();
        }
    };
}

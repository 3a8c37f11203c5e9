package dev.ostrel.client.platform;

import java.io.IOException;
import java.nio.file.Path;
import java.util.List;
import java.util.Optional;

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

package dev.ostrel.client.cosmetics;

import dev.ostrel.client.files.JunctionSafeFiles;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.FileTime;
import java.util.Locale;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;

/**
 * Cape images on disk: {root}/{first two hex digits}/{32 hex digits}.png. A read marks the file as used;
 * files not used for 14 days are pruned unless kept (the local player's).
 */
public final class CapeDiskCache {
    public static final long TTL_MS = 1_209_600_000L;

    private final Path root;
    private final int maxBytes;

    public CapeDiskCache(Path root, int maxBytes) {
        this.root = root;
        this.maxBytes = maxBytes;
    }

    static String hex(UUID id) {
        return id.toString().replace("-", "").toLowerCase(Locale.ROOT);
    }

    Path file(UUID id) {
        String h = hex(id);
        return root.resolve(h.substring(0, 2)).resolve(h + ".png");
    }

    public boolean has(UUID id) {
        return Files.isRegularFile(file(id));
    }

    /** The stored bytes, or nothing; an empty or oversized file is deleted. */
    public Optional<byte[]> read(UUID id, long now) {
        Path f = file(id);
        byte[] b;
        try (InputStream in = Files.newInputStream(f)) {
            b = in.readNBytes(maxBytes + 1);
        } catch (IOException e) {
            return Optional.empty();
        }
        if (b.length == 0 || b.length > maxBytes) {
            delete(id);
            return Optional.empty();
        }
        try {
            Files.setLastModifiedTime(f, FileTime.fromMillis(now));
        } catch (IOException ignored) {
            // the age only decides pruning
        }
        return Optional.of(b);
    }

    /** Writes through a temporary file beside the target and an atomic move. */
    public void write(UUID id, byte[] data) throws IOException {
        if (data == null || data.length == 0 || data.length > maxBytes) {
            throw new IOException("cape of " + (data == null ? 0 : data.length) + " bytes not cached");
        }
        Path f = file(id);
        JunctionSafeFiles.createDirectories(f.getParent());
        Path tmp = f.resolveSibling(f.getFileName() + ".tmp");
        Files.write(tmp, data);
        try {
            Files.move(tmp, f, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } catch (AtomicMoveNotSupportedException e) {
            Files.move(tmp, f, StandardCopyOption.REPLACE_EXISTING);
        }
    }

    public void delete(UUID id) {
        try {
            Files.deleteIfExists(file(id));
        } catch (IOException ignored) {
            // a later prune takes it
        }
    }

    /** Deletes leftover temporary files and unkept images unused for 14 days; empty folders go too. */
    public int prune(Set<UUID> keep, long now) {
        if (!Files.isDirectory(root)) {
            return 0;
        }
        Set<String> kept = new java.util.HashSet<>();
        keep.forEach(id -> kept.add(hex(id) + ".png"));
        int deleted = 0;
        try (DirectoryStream<Path> dirs = Files.newDirectoryStream(root)) {
            for (Path dir : dirs) {
                if (!Files.isDirectory(dir) || !dir.getFileName().toString().matches("[0-9a-f]{2}")) {
                    continue;
                }
                int entries = 0, gone = 0;
                try (DirectoryStream<Path> files = Files.newDirectoryStream(dir)) {
                    for (Path f : files) {
                        entries++;
                        String name = f.getFileName().toString();
                        boolean stale = name.endsWith(".tmp") || (name.endsWith(".png") && !kept.contains(name)
                                && now - Files.getLastModifiedTime(f).toMillis() > TTL_MS);
                        if (stale && Files.deleteIfExists(f)) {
                            gone++;
                        }
                    }
                }
                deleted += gone;
                if (entries > 0 && entries == gone) {
                    Files.deleteIfExists(dir);
                }
            }
        } catch (IOException ignored) {
            // what was deleted so far counts
        }
        return deleted;
    }
}

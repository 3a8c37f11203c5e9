import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.LocalDateTime;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeMap;
import java.util.stream.Stream;
import java.util.zip.CRC32;
import java.util.zip.Deflater;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;

/**
 * Packs folders into a jar whose bytes depend only on the files: entries sorted by name, one fixed
 * time stamp, a fixed manifest, no extra fields. Already-compressed files are stored as they are.
 *
 * <p>Usage: java JarPack.java OUT.jar DIR...
 */
public final class JarPack {
    private static final LocalDateTime STAMP = LocalDateTime.of(2026, 1, 1, 0, 0, 0);
    private static final String MANIFEST = "Manifest-Version: 1.0\r\n\r\n";

    public static void main(String[] args) throws IOException {
        if (args.length < 2) {
            System.err.println("usage: JarPack OUT.jar DIR...");
            System.exit(2);
        }
        TreeMap<String, Path> files = new TreeMap<>();
        for (int i = 1; i < args.length; i++) {
            Path root = Path.of(args[i]);
            try (Stream<Path> walk = Files.walk(root)) {
                for (Path p : (Iterable<Path>) walk::iterator) {
                    if (Files.isRegularFile(p)) {
                        String name = root.relativize(p).toString().replace('\\', '/');
                        if (name.equals("META-INF/MANIFEST.MF")) {
                            continue;
                        }
                        if (files.put(name, p) != null) {
                            throw new IOException("two inputs give the entry " + name);
                        }
                    }
                }
            }
        }
        TreeMap<String, Path> dirs = new TreeMap<>();
        for (String name : files.keySet()) {
            for (int slash = name.indexOf('/'); slash >= 0; slash = name.indexOf('/', slash + 1)) {
                dirs.put(name.substring(0, slash + 1), null);
            }
        }
        Path out = Path.of(args[0]);
        try (OutputStream os = Files.newOutputStream(out); ZipOutputStream zip = new ZipOutputStream(os)) {
            zip.setLevel(Deflater.BEST_COMPRESSION);
            dirs.remove("META-INF/");
            put(zip, "META-INF/", new byte[0], true);
            put(zip, "META-INF/MANIFEST.MF", MANIFEST.getBytes(StandardCharsets.UTF_8), false);
            List<String> names = new ArrayList<>(dirs.keySet());
            names.addAll(files.keySet());
            names.sort(null);
            for (String name : names) {
                if (name.endsWith("/")) {
                    put(zip, name, new byte[0], true);
                } else {
                    put(zip, name, Files.readAllBytes(files.get(name)), stored(name));
                }
            }
        }
    }

    private static boolean stored(String name) {
        return name.endsWith(".jar") || name.endsWith(".png") || name.endsWith(".otf");
    }

    private static void put(ZipOutputStream zip, String name, byte[] data, boolean store) throws IOException {
        ZipEntry e = new ZipEntry(name);
        e.setTimeLocal(STAMP);
        if (store) {
            CRC32 crc = new CRC32();
            crc.update(data);
            e.setMethod(ZipEntry.STORED);
            e.setSize(data.length);
            e.setCompressedSize(data.length);
            e.setCrc(crc.getValue());
        } else {
            e.setMethod(ZipEntry.DEFLATED);
        }
        zip.putNextEntry(e);
        zip.write(data);
        zip.closeEntry();
    }
}

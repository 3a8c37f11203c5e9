import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.LocalDateTime;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.TreeMap;
import java.util.stream.Stream;
import java.util.zip.CRC32;
import java.util.zip.Deflater;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipOutputStream;

/**
 * Packs folders into a jar whose bytes depend only on the files: entries sorted by name, one fixed
 * time stamp, a fixed manifest, no extra fields. Already-compressed files are stored as they are.
 *
 * <p>Usage: java JarPack.java OUT.jar DIR...
 * <br>or: java JarPack.java --nested ID VERSION NAME OUT.jar LIBRARY.jar (a library as a nested mod)
 */
public final class JarPack {
    private static final LocalDateTime STAMP = LocalDateTime.of(2026, 1, 1, 0, 0, 0);
    private static final String MANIFEST = "Manifest-Version: 1.0\r\n\r\n";

    public static void main(String[] args) throws IOException {
        if (args.length == 6 && args[0].equals("--nested")) {
            nested(args[1], args[2], args[3], Path.of(args[4]), Path.of(args[5]));
            return;
        }
        if (args.length < 2) {
            System.err.println("usage: JarPack OUT.jar DIR... | JarPack --nested ID VERSION NAME OUT.jar LIBRARY.jar");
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

    /**
     * Repacks a library jar as a nested mod: the loader puts a nested jar on the class path only when it
     * is a mod itself, so the library gains the least metadata a mod has (schema 1, id, version, name).
     * Its own entries, manifest included, are kept; a library that already is a mod is refused.
     */
    static void nested(String id, String version, String name, Path out, Path library) throws IOException {
        TreeMap<String, byte[]> entries = new TreeMap<>();
        try (ZipFile zip = new ZipFile(library.toFile())) {
            for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                ZipEntry entry = e.nextElement();
                if (!entry.isDirectory()) {
                    try (InputStream in = zip.getInputStream(entry)) {
                        entries.put(entry.getName(), in.readAllBytes());
                    }
                }
            }
        }
        if (entries.containsKey("fabric.mod.json")) {
            throw new IOException(library + " already carries a fabric.mod.json");
        }
        String json = "{\n  \"schemaVersion\": 1,\n  \"id\": \"" + id + "\",\n  \"version\": \"" + version
                + "\",\n  \"name\": \"" + name + "\"\n}\n";
        entries.put("fabric.mod.json", json.getBytes(StandardCharsets.UTF_8));
        TreeMap<String, byte[]> all = new TreeMap<>(entries);
        for (String entry : entries.keySet()) {
            for (int slash = entry.indexOf('/'); slash >= 0; slash = entry.indexOf('/', slash + 1)) {
                all.putIfAbsent(entry.substring(0, slash + 1), null);
            }
        }
        try (OutputStream os = Files.newOutputStream(out); ZipOutputStream zip = new ZipOutputStream(os)) {
            zip.setLevel(Deflater.BEST_COMPRESSION);
            byte[] manifest = all.remove("META-INF/MANIFEST.MF");
            if (manifest != null) {
                all.remove("META-INF/");
                put(zip, "META-INF/", new byte[0], true);
                put(zip, "META-INF/MANIFEST.MF", manifest, false);
            }
            for (var e : all.entrySet()) {
                boolean dir = e.getKey().endsWith("/");
                put(zip, e.getKey(), dir ? new byte[0] : e.getValue(), dir || stored(e.getKey()));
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

package dev.ostrel.client.cosmetics.packs;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticsApi;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.cosmetics.data.DataCosmeticLoader;
import dev.ostrel.client.cosmetics.data.PngHeader;
import dev.ostrel.client.platform.TextureRegistry;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HexFormat;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.TreeMap;
import java.util.regex.Pattern;
import java.util.zip.ZipEntry;
import java.util.zip.ZipInputStream;

/** Cosmetic packs: the archive checks (while reading), the content hash and installation. */
public final class PackLoader {
    private PackLoader() {}

    public static final int MAX_ENTRIES = 2000;
    public static final long MAX_ENTRY_BYTES = 8L * 1024 * 1024;
    public static final long MAX_TOTAL_BYTES = 24L * 1024 * 1024;
    public static final String SESSION_MARK = "META-INF/brunde/session.mark";
    static final Pattern PACK_ID = Pattern.compile("[a-z0-9_]{1,32}");
    static final Pattern ITEM_ID = Pattern.compile("[a-z0-9_]{1,64}");
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** A pack that cannot be used. */
    public static final class PackException extends RuntimeException {
        public PackException(String message) {
            super(message);
        }
    }

    public record Item(String id, String className, boolean data) {}

    public record Parsed(String id, int version, int apiLevel, String drops, List<Item> items,
            Map<String, byte[]> entries, String contentHash, String sessionMark) {
        public boolean hasCodeItems() {
            return items.stream().anyMatch(i -> i.className() != null);
        }
    }

    public static Parsed parse(byte[] bytes) {
        Map<String, byte[]> entries = new LinkedHashMap<>();
        long total = 0;
        try (ZipInputStream zin = new ZipInputStream(new ByteArrayInputStream(bytes), StandardCharsets.UTF_8)) {
            ZipEntry e;
            byte[] buf = new byte[16384];
            while ((e = zin.getNextEntry()) != null) {
                String name = e.getName();
                if (name.startsWith("/") || name.contains("..") || name.contains("\\")) {
                    throw new PackException("bad entry name " + name);
                }
                if (e.isDirectory()) {
                    continue;
                }
                if (entries.size() >= MAX_ENTRIES) {
                    throw new PackException("too many entries");
                }
                ByteArrayOutputStream out = new ByteArrayOutputStream();
                long size = 0;
                int n;
                while ((n = zin.read(buf)) > 0) {
                    size += n;
                    total += n;
                    if (size > MAX_ENTRY_BYTES || total > MAX_TOTAL_BYTES) {
                        throw new PackException("pack too large");
                    }
                    out.write(buf, 0, n);
                }
                entries.put(name, out.toByteArray());
            }
        } catch (IOException e) {
            throw new PackException("unreadable archive: " + e.getMessage());
        }
        byte[] packJson = entries.get("pack.json");
        if (packJson == null) {
            throw new PackException("no pack.json");
        }
        JsonObject o;
        try {
            o = JsonParser.parseString(new String(packJson, StandardCharsets.UTF_8)).getAsJsonObject();
        } catch (RuntimeException ex) {
            throw new PackException("pack.json malformed: " + ex.getMessage());
        }
        try {
            String id = o.has("id") && o.get("id").isJsonPrimitive() ? o.get("id").getAsString() : "";
            if (!PACK_ID.matcher(id).matches()) {
                throw new PackException("bad pack id");
            }
            String pkg = "dev.ostrel.packs." + id + ".";
            List<Item> items = new ArrayList<>();
            if (o.get("items") != null && o.get("items").isJsonArray()) {
                for (JsonElement ie : o.getAsJsonArray("items")) {
                    if (!ie.isJsonObject()) {
                        throw new PackException("bad item entry " + ie);
                    }
                    JsonObject io = ie.getAsJsonObject();
                    String itemId = io.has("id") && io.get("id").isJsonPrimitive() ? io.get("id").getAsString() : "";
                    boolean data = io.has("data") && io.get("data").isJsonPrimitive() && io.get("data").getAsBoolean();
                    String cls = io.has("class") && io.get("class").isJsonPrimitive() ? io.get("class").getAsString()
                            : null;
                    if (!ITEM_ID.matcher(itemId).matches() || (cls != null && (!cls.startsWith(pkg)
                            || cls.length() == pkg.length() || !cls.matches("[A-Za-z0-9_.$]+"))) || (!data && cls == null)) {
                        throw new PackException("bad item entry " + itemId);
                    }
                    if (data && cls != null) {
                        throw new PackException("item " + itemId + " is both data and a class");
                    }
                    items.add(new Item(itemId, cls, data));
                }
            }
            if (items.isEmpty()) {
                throw new PackException("pack lists no items");
            }
            int version = o.has("version") ? o.get("version").getAsInt() : 0;
            int api = o.has("apiLevel") ? o.get("apiLevel").getAsInt() : 0;
            String drops = o.has("drops") && !o.get("drops").isJsonNull() ? o.get("drops").getAsString() : null;
            byte[] mark = entries.get(SESSION_MARK);
            return new Parsed(id, version, api, drops, List.copyOf(items), Collections.unmodifiableMap(entries),
                    contentHash(entries), mark == null ? null : new String(mark, StandardCharsets.US_ASCII).trim());
        } catch (PackException ex) {
            throw ex;
        } catch (RuntimeException ex) {
            throw new PackException("pack.json malformed: " + ex.getMessage());
        }
    }

    /**
     * SHA-256 over the entries in name byte order, session mark left out: for each, the name, a 0
     * byte, the hex SHA-256 of its bytes and a newline.
     */
    public static String contentHash(Map<String, byte[]> entries) {
        TreeMap<byte[], byte[]> sorted = new TreeMap<>(java.util.Arrays::compareUnsigned);
        entries.forEach((k, v) -> {
            if (!k.equals(SESSION_MARK)) {
                sorted.put(k.getBytes(StandardCharsets.UTF_8), v);
            }
        });
        MessageDigest all = sha256();
        HexFormat hex = HexFormat.of();
        sorted.forEach((name, bytes) -> {
            all.update(name);
            all.update((byte) 0);
            all.update(hex.formatHex(sha256().digest(bytes)).getBytes(StandardCharsets.US_ASCII));
            all.update((byte) '\n');
        });
        return hex.formatHex(all.digest());
    }

    static MessageDigest sha256() {
        try {
            return MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException(e);
        }
    }

    public static Optional<String> incompatibility(Parsed p, String gameVersion) {
        if (p.apiLevel() > CosmeticsApi.API_LEVEL) {
            return Optional.of("needs cosmetics API level " + p.apiLevel() + ", this client has " + CosmeticsApi.API_LEVEL);
        }
        if (p.drops() != null && !p.drops().isBlank()) {
            Optional<Boolean> ok = DropsRange.satisfies(gameVersion, p.drops());
            if (ok.isEmpty()) {
                return Optional.of("unreadable drops range " + p.drops());
            }
            if (!ok.get()) {
                return Optional.of("built for Minecraft " + p.drops() + ", running " + gameVersion);
            }
        }
        return Optional.empty();
    }

    /** The loader of one pack's classes; it defines only classes the pack carries. */
    static final class PackClassLoader extends ClassLoader {
        static {
            registerAsParallelCapable();
        }

        private final Map<String, byte[]> classes;

        PackClassLoader(String packId, Map<String, byte[]> classes, ClassLoader parent) {
            super("ostrel-pack-" + packId, parent);
            this.classes = classes;
        }

        @Override
        protected Class<?> findClass(String name) throws ClassNotFoundException {
            byte[] b = classes.get(name.replace('.', '/') + ".class");
            if (b == null) {
                throw new ClassNotFoundException(name);
            }
            return defineClass(name, b, 0, b.length);
        }
    }

    /**
     * Installs a checked pack and returns its pieces in item order. Code items are loaded only when
     * {@code codeAllowed} holds (the signed manifest flags the pack as carrying code, or a developer
     * load); a failing code item fails the whole install.
     */
    public static List<Cosmetic> install(Parsed p, TextureRegistry textures, boolean codeAllowed) {
        Map<String, byte[]> classes = new LinkedHashMap<>();
        for (Map.Entry<String, byte[]> e : p.entries().entrySet()) {
            String name = e.getKey();
            if (name.startsWith("META-INF/brunde/")) {
                continue;
            }
            if (name.endsWith(".class")) {
                classes.put(name, e.getValue());
            } else if (name.endsWith(".png") && name.startsWith("assets/") && !name.startsWith("assets/brunde/cosmetics/")) {
                String rest = name.substring("assets/".length());
                int slash = rest.indexOf('/');
                if (slash > 0) {
                    String ns = rest.substring(0, slash);
                    String path = rest.substring(slash + 1);
                    PngHeader.require(e.getValue(), 4096, 4096, "pack texture " + ns + ":" + path);
                    try {
                        java.awt.image.BufferedImage img = javax.imageio.ImageIO.read(new ByteArrayInputStream(e.getValue()));
                        if (img != null) {
                            textures.register(ns + ":" + path, img.getWidth(), img.getHeight(),
                                    img.getRGB(0, 0, img.getWidth(), img.getHeight(), null, 0, img.getWidth()));
                        }
                    } catch (IOException ex) {
                        throw new PackException("pack texture " + ns + ":" + path + " unreadable: " + ex.getMessage());
                    }
                }
            }
        }
        if (p.hasCodeItems() && !codeAllowed) {
            throw new PackException("carries code items but the signed manifest does not mark it as a code pack");
        }
        PackClassLoader loader = classes.isEmpty() || !codeAllowed ? null
                : new PackClassLoader(p.id(), classes, PackLoader.class.getClassLoader());
        List<Cosmetic> out = new ArrayList<>();
        for (Item item : p.items()) {
            if (item.data()) {
                out.add(DataCosmeticLoader.fromPack(item.id(), p.entries(), textures));
                continue;
            }
            if (loader == null) {
                throw new PackException(item.className() + " is not a pack class");
            }
            try {
                Class<?> c = Class.forName(item.className(), true, loader);
                if (c.getClassLoader() != loader) {
                    throw new PackException(item.className() + " is not a pack class");
                }
                Object o = c.getDeclaredConstructor().newInstance();
                if (!(o instanceof Cosmetic cos) || !cos.id().equals(item.id())) {
                    throw new PackException(item.className() + " is not the cosmetic " + item.id());
                }
                out.add(cos);
            } catch (ReflectiveOperationException | LinkageError e) {
                throw new PackException(item.className() + ": " + e);
            }
        }
        LOG.info("Ostrel packs: {} v{} installed — {} pieces, {} classes, api {}", p.id(), p.version(), out.size(),
                classes.size(), p.apiLevel());
        return out;
    }

}

package dev.ostrel.client.cosmetics.packs;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.store.ContentManifest;
import dev.ostrel.testing.RecordingTextures;
import dev.ostrel.testing.TestConfig;
import dev.ostrel.testing.TestPlatform;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.concurrent.atomic.AtomicReference;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class PackTest {
    private static final RecordingTextures TEXTURES = new RecordingTextures();
    private static byte[] sparklerClass;
    private TestPlatform platform;

    /** Compiles a code piece in the pack's own package against the mod jar. */
    @BeforeAll
    static void compilePiece(@TempDir Path dir) throws IOException {
        Path src = dir.resolve("dev/ostrel/packs/demo/Sparkler.java");
        Files.createDirectories(src.getParent());
        Files.writeString(src, "package dev.ostrel.packs.demo;\n"
                + "import dev.ostrel.client.api.cosmetics.*;\n"
                + "public final class Sparkler implements Cosmetic {\n"
                + "  public String id() { return \"sparkler\"; }\n"
                + "  public CosmeticSlot slot() { return CosmeticSlot.BACK; }\n"
                + "}\n");
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        int rc = javac.run(null, null, null, "--release", "17", "-cp", TestConfig.modJar().toString(), "-d",
                dir.resolve("classes").toString(), src.toString());
        assertEquals(0, rc);
        sparklerClass = Files.readAllBytes(dir.resolve("classes/dev/ostrel/packs/demo/Sparkler.class"));
    }

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    static byte[] zip(Map<String, byte[]> entries) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try (ZipOutputStream z = new ZipOutputStream(out)) {
            for (Map.Entry<String, byte[]> e : entries.entrySet()) {
                z.putNextEntry(new ZipEntry(e.getKey()));
                z.write(e.getValue());
                z.closeEntry();
            }
        }
        return out.toByteArray();
    }

    static Map<String, byte[]> demo() {
        Map<String, byte[]> m = new LinkedHashMap<>();
        m.put("pack.json", ("{\"id\":\"demo\",\"version\":3,\"apiLevel\":2,\"items\":[{\"id\":\"sparkler\","
                + "\"class\":\"dev.ostrel.packs.demo.Sparkler\"}]}").getBytes(StandardCharsets.UTF_8));
        m.put("dev/ostrel/packs/demo/Sparkler.class", sparklerClass);
        m.put("assets/brunde/particles/zz.json", "{}".getBytes(StandardCharsets.UTF_8));
        m.put("META-INF/brunde/session.mark", "abc".getBytes(StandardCharsets.US_ASCII));
        return m;
    }

    /** The hash written out step by step, apart from the loader's code. */
    static String independentHash(Map<String, byte[]> entries) throws Exception {
        List<String> names = new ArrayList<>(entries.keySet());
        names.remove("META-INF/brunde/session.mark");
        names.sort(null);
        StringBuilder text = new StringBuilder();
        HexFormat hex = HexFormat.of();
        for (String n : names) {
            text.append(n).append('\0')
                    .append(hex.formatHex(MessageDigest.getInstance("SHA-256").digest(entries.get(n)))).append('\n');
        }
        return hex.formatHex(MessageDigest.getInstance("SHA-256").digest(text.toString().getBytes(StandardCharsets.UTF_8)));
    }

    @Test
    void theContentHashMatchesAnIndependentComputationAndIgnoresTheSessionMark() throws Exception {
        Map<String, byte[]> entries = demo();
        PackLoader.Parsed p = PackLoader.parse(zip(entries));
        assertEquals(independentHash(entries), p.contentHash());
        assertEquals("abc", p.sessionMark());
        entries.put("META-INF/brunde/session.mark", "another session".getBytes(StandardCharsets.US_ASCII));
        assertEquals(p.contentHash(), PackLoader.parse(zip(entries)).contentHash());
        entries.get("assets/brunde/particles/zz.json")[0] = '[';
        assertNotEquals(p.contentHash(), PackLoader.parse(zip(entries)).contentHash());
    }

    @Test
    void archiveLimitsAndBadNamesAreRefusedWhileReading() throws IOException {
        Map<String, byte[]> many = new LinkedHashMap<>(demo());
        for (int i = many.size(); i < 2001; i++) {
            many.put("f/" + i, new byte[0]);
        }
        Map<String, byte[]> bigEntry = new LinkedHashMap<>(demo());
        bigEntry.put("big.bin", new byte[8 * 1024 * 1024 + 1]);
        Map<String, byte[]> bigTotal = new LinkedHashMap<>(demo());
        long left = 24L * 1024 * 1024 + 1;
        for (Map.Entry<String, byte[]> e : demo().entrySet()) {
            left -= e.getValue().length;
        }
        for (int i = 0; left > 0; i++) {
            int n = (int) Math.min(8 * 1024 * 1024, left);
            bigTotal.put("part" + i + ".bin", new byte[n]);
            left -= n;
        }
        Map<String, byte[]> climbing = new LinkedHashMap<>(demo());
        climbing.put("../x", new byte[1]);
        Map<String, byte[]> outside = new LinkedHashMap<>(demo());
        outside.put("pack.json", "{\"id\":\"demo\",\"items\":[{\"id\":\"sparkler\",\"class\":\"dev.ostrel.client.Evil\"}]}"
                .getBytes(StandardCharsets.UTF_8));
        Object[][] cases = {
            {many, "too many entries"},
            {bigEntry, "pack too large"},
            {bigTotal, "pack too large"},
            {climbing, "bad entry name ../x"},
            {outside, "bad item entry sparkler"},
        };
        for (Object[] c : cases) {
            @SuppressWarnings("unchecked")
            byte[] z = zip((Map<String, byte[]>) c[0]);
            assertEquals(c[1], assertThrows(PackLoader.PackException.class, () -> PackLoader.parse(z)).getMessage());
        }
    }

    @Test
    void aCodePieceLoadsThroughThePacksOwnLoader() {
        PackLoader.Parsed p = PackLoader.parse(zipUnchecked(demo()));
        Cosmetic piece = PackLoader.install(p, TEXTURES, true).get(0);
        assertEquals("sparkler", piece.id());
        assertEquals(CosmeticSlot.BACK, piece.slot());
        ClassLoader loader = piece.getClass().getClassLoader();
        assertEquals("ostrel-pack-demo", loader.getName());
        assertNotSame(PackLoader.class.getClassLoader(), loader);
        assertThrows(PackLoader.PackException.class, () -> PackLoader.install(p, TEXTURES, false));
    }

    static byte[] zipUnchecked(Map<String, byte[]> m) {
        try {
            return zip(m);
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }

    private static ContentManifest.Manifest manifest(String hash, boolean code) {
        return new ContentManifest.Manifest(1, "", Map.of(), List.of(), List.of(new ContentManifest.PackMeta("demo", 3,
                2, null, List.of("sparkler"), 0, hash, "/v1/pack-data/demo", true, null, code)));
    }

    @Test
    void onlyNeededPacksAreFetchedAndCodeNeedsTheSignedFlag() throws Exception {
        byte[] bytes = zip(demo());
        String hash = independentHash(demo());
        AtomicReference<ContentManifest.Manifest> m = new AtomicReference<>(manifest(hash, false));
        Set<String> needed = new java.util.HashSet<>();
        List<String> fetched = new ArrayList<>();
        Map<String, List<Cosmetic>> installed = new LinkedHashMap<>();
        long[] now = {0};
        PackData data = new PackData(() -> Optional.of(m.get()), needed::contains, installed::containsKey,
                (id, path) -> fetched.add(id + " " + path), installed::put, Runnable::run, () -> now[0], TEXTURES,
                () -> "26.2");
        data.ensureAll();
        assertEquals(List.of(), fetched, "nobody wears a piece of the pack");
        needed.add("sparkler");
        data.ensureAll();
        data.ensureAll();
        assertEquals(List.of("demo /v1/pack-data/demo"), fetched, "one fetch at a time");

        data.accept("demo", bytes);
        assertTrue(installed.isEmpty());
        assertEquals(1, platform.count("demo refused — carries code items but the signed manifest does not mark it"));

        m.set(manifest(hash, true));
        now[0] += PackData.REFUSED_MS;
        data.accept("demo", zip(withChangedByte()));
        assertTrue(installed.isEmpty());
        assertEquals(1, platform.count("does not match the manifest's " + hash));

        now[0] += PackData.REFUSED_MS;
        data.accept("demo", bytes);
        assertEquals("sparkler", installed.get("demo").get(0).id());

        data.denied("other", 0);
        assertFalse(platform.log.stream().anyMatch(l -> l.contains("other fetch")), "no answer is not logged as HTTP");
    }

    @Test
    void theDevFlagAloneLoadsNoUnverifiedPacks(@TempDir Path packs) throws IOException {
        Files.write(packs.resolve("demo.jar"), zip(demo()));
        String before = System.getProperty("ostrel.dev");
        System.setProperty("ostrel.dev", "true");
        try {
            PackData.devLoadDir(packs);
        } finally {
            if (before == null) {
                System.clearProperty("ostrel.dev");
            } else {
                System.setProperty("ostrel.dev", before);
            }
        }
        assertFalse(dev.ostrel.client.cosmetics.CosmeticsCatalog.get().isInstalled("demo"));
        assertEquals(1, platform.count("-Dostrel.packs.dir ignored"));
        assertEquals(1, platform.count("-Dostrel.dev=true ignored"));
    }

    private static Map<String, byte[]> withChangedByte() {
        Map<String, byte[]> m = demo();
        m.get("assets/brunde/particles/zz.json")[1] = ' ';
        return m;
    }
}

package dev.ostrel.build;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.HexFormat;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.TimeUnit;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipInputStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ModJarTest {
    static final List<String> CLIENT_HOOKS = List.of(
            "EntityRendererStatePoolMixin", "LevelExtractorStatePoolMixin", "LevelRendererStatePoolMixin",
            "LevelExtractorEntityCullMixin", "ModelFeatureRendererAnimSkipMixin",
            "CommandEncoderSubmitMixin", "DebugScreenOverlayMixin",
            "WorldOpenFlowsMixin", "SetScreenMixin",
            "LevelLoadTrackerMixin", "SectionUploadBurstMixin",
            "GuiExtractEditorSpoofMixin", "HudExtractEditorSpoofMixin", "GuiScreenEditorSpoofMixin", "AvatarRenderStateMixin", "HumanoidModelMixin",
            "PlayerModelEmoteMixin", "CameraMixin",
            "CameraFreecamMixin", "CameraPoseInvoker",
            "FreecamActionMixin", "KeyboardInputMixin", "MouseHandlerMixin", "ContainerScreenMixin", "DebugGizmoMixin",
            "OptionsSaveMixin", "ScreenEffectFireMixin", "ItemInHandRendererMixin", "FirstPersonHandsRendererMixin",
            "ScreenshotMixin", "WindowBorderlessMixin", "PlayerTabOverlayMixin",
            "FramerateThrottleMixin", "ClientInputAccessor", "ContainerScreenSlotInvoker", "FramerateLimitTrackerAccessor",
            "MouseHandlerAccessor");
    static final List<String> COMPAT_HOOKS = List.of(
            "SodiumBakedQuadFastPathMixin", "EmfCubeSodiumFastPathMixin", "PunchyOutlineScanCacheMixin",
            "SodiumChunkChurnStatsMixin", "SodiumChunkEventsStatsMixin", "SodiumChunkCloneCacheMixin",
            "SodiumCullTreeSlackMixin", "IrisResetPipelineMixin",
            "IrisShadowCullScaleMixin", "IrisShadowExtractFilterMixin", "IrisShadowFrustumMixin", "VoxyEnsurePathMixin",
            "VoxyStorageConfigJunctionMixin", "DhRepoFileMixin", "XaeroMapSaveLoadJunctionMixin",
            "XaeroWorldMapJunctionDirsMixin", "XaeroMinimapJunctionDirsMixin", "XaeroMinimapBackupJunctionMixin",
            "XaeroWaypointsJunctionMixin", "XaeroPlusDbBackupJunctionMixin", "CarpetScriptsJunctionMixin");
    static final List<String> NESTED = List.of("common-image", "common-io", "common-lang", "imageio-core",
            "imageio-metadata", "imageio-webp");

    @TempDir
    Path dir;

    private static String sha1(Path file) throws IOException, NoSuchAlgorithmException {
        return HexFormat.of().formatHex(MessageDigest.getInstance("SHA-1").digest(Files.readAllBytes(file)));
    }

    private static JsonObject json(ZipFile zip, String name) throws IOException {
        ZipEntry e = zip.getEntry(name);
        assertNotNull(e, name);
        try (InputStream in = zip.getInputStream(e)) {
            return JsonParser.parseString(new String(in.readAllBytes(), StandardCharsets.UTF_8)).getAsJsonObject();
        }
    }

    private void build(Path out) throws IOException, InterruptedException {
        Process p = new ProcessBuilder("bash", TestConfig.modDir().resolve("build.sh").toString(), out.toString())
                .redirectErrorStream(true).redirectOutput(dir.resolve("build.log").toFile()).start();
        assertTrue(p.waitFor(5, TimeUnit.MINUTES), "build finished");
        assertEquals(0, p.exitValue(), () -> {
            try {
                return Files.readString(dir.resolve("build.log"));
            } catch (IOException e) {
                return e.toString();
            }
        });
    }

    @Test
    void twoCleanBuildsGiveTheSameBytes() throws Exception {
        // The jar under test is itself a clean build (build.sh compiles in a fresh folder), made
        // earlier and into another folder: one more clean build here is the second of the two.
        Path a = dir.resolve("a");
        build(a);
        assertEquals(sha1(a.resolve("ostrel-mod.jar")), sha1(TestConfig.modJar()),
                "the jar under test is the one a clean build gives");
    }

    @Test
    void metadataIsExactlyTheMods() throws IOException {
        try (ZipFile zip = new ZipFile(TestConfig.modJar().toFile())) {
            JsonObject expected = JsonParser.parseString("""
                    {"schemaVersion": 1, "id": "ostrel", "version": "0.1.0", "name": "Ostrel",
                     "description": "The in-game half of the Ostrel client: animated cosmetics, emotes and a drag-and-drop HUD, synced live between Ostrel players.",
                     "authors": ["Ostrel"], "icon": "assets/brunde/icon.png", "environment": "client",
                     "entrypoints": {"preLaunch": ["dev.ostrel.client.OstrelPreLaunch"], "client": ["dev.ostrel.client.OstrelClient"]},
                     "mixins": [{"config": "ostrel.client.mixins.json", "environment": "client"},
                                {"config": "ostrel.compat.mixins.json", "environment": "client"}],
                     "depends": {"fabricloader": ">=0.19.3", "minecraft": ">=26.1 <26.3", "java": ">=25", "fabric-api": "*"},
                     "jars": [{"file": "META-INF/jars/common-image-3.9.4.jar"}, {"file": "META-INF/jars/common-io-3.9.4.jar"},
                              {"file": "META-INF/jars/common-lang-3.9.4.jar"}, {"file": "META-INF/jars/imageio-core-3.9.4.jar"},
                              {"file": "META-INF/jars/imageio-metadata-3.9.4.jar"}, {"file": "META-INF/jars/imageio-webp-3.9.4.jar"}]}
                    """).getAsJsonObject();
            JsonObject meta = json(zip, "fabric.mod.json");
            assertEquals(expected, meta);
            for (JsonElement j : meta.getAsJsonArray("jars")) {
                assertNotNull(zip.getEntry(j.getAsJsonObject().get("file").getAsString()), j.toString());
            }
            assertNotNull(zip.getEntry(meta.get("icon").getAsString()));
        }
    }

    private static Set<String> names(JsonArray a) {
        Set<String> s = new TreeSet<>();
        a.forEach(e -> s.add(e.getAsString()));
        return s;
    }

    @Test
    void mixinConfigurationsListExactlyTheHooks() throws IOException {
        try (ZipFile zip = new ZipFile(TestConfig.modJar().toFile())) {
            JsonObject client = json(zip, "ostrel.client.mixins.json");
            JsonObject compat = json(zip, "ostrel.compat.mixins.json");
            assertEquals(37, CLIENT_HOOKS.size());
            assertEquals(21, COMPAT_HOOKS.size());
            assertEquals(new TreeSet<>(CLIENT_HOOKS), names(client.getAsJsonArray("client")));
            assertEquals(new TreeSet<>(COMPAT_HOOKS), names(compat.getAsJsonArray("client")));
            assertEquals(37, client.getAsJsonArray("client").size(), "no duplicates");
            assertEquals(21, compat.getAsJsonArray("client").size(), "no duplicates");

            // Neither configuration is required and no injection must match: a hook whose target moved in
            // another game version drops alone instead of stopping the game.
            assertFalse(client.get("required").getAsBoolean());
            assertEquals("dev.ostrel.client.mixin", client.get("package").getAsString());
            assertEquals("dev.ostrel.client.mixin.OstrelClientMixinPlugin", client.get("plugin").getAsString());
            assertFalse(compat.get("required").getAsBoolean());
            assertEquals("dev.ostrel.client.mixin.compat", compat.get("package").getAsString());
            assertEquals("dev.ostrel.client.mixin.compat.OstrelCompatMixinPlugin", compat.get("plugin").getAsString());
            assertEquals("0.8", client.get("minVersion").getAsString());
            assertEquals("0.8", compat.get("minVersion").getAsString());
            assertEquals(1100, compat.get("priority").getAsInt());
            assertFalse(client.has("priority"));
            for (JsonObject c : List.of(client, compat)) {
                assertEquals("JAVA_25", c.get("compatibilityLevel").getAsString());
                assertEquals(0, c.getAsJsonObject("injectors").get("defaultRequire").getAsInt());
                assertTrue(c.getAsJsonObject("overwrites").get("requireAnnotations").getAsBoolean());
                String pkg = c.get("package").getAsString().replace('.', '/');
                assertNotNull(zip.getEntry(c.get("plugin").getAsString().replace('.', '/') + ".class"));
                for (JsonElement hook : c.getAsJsonArray("client")) {
                    assertNotNull(zip.getEntry(pkg + "/" + hook.getAsString() + ".class"), hook.getAsString());
                }
            }
        }
    }

    @Test
    void carriesItsAssetsAndNestedLibrariesButNotGsonTheStandInOrThePlatformDeclarations() throws IOException {
        try (ZipFile zip = new ZipFile(TestConfig.modJar().toFile())) {
            for (String lib : NESTED) {
                ZipEntry nested = zip.getEntry("META-INF/jars/" + lib + "-3.9.4.jar");
                assertNotNull(nested, lib);
                // The loader takes a nested jar only as a mod of its own.
                JsonObject meta = null;
                try (ZipInputStream in = new ZipInputStream(zip.getInputStream(nested))) {
                    for (ZipEntry e = in.getNextEntry(); e != null; e = in.getNextEntry()) {
                        if (e.getName().equals("fabric.mod.json")) {
                            meta = JsonParser.parseString(new String(in.readAllBytes(), StandardCharsets.UTF_8)).getAsJsonObject();
                        }
                    }
                }
                assertNotNull(meta, lib + " carries fabric.mod.json");
                assertEquals(1, meta.get("schemaVersion").getAsInt());
                assertEquals("twelvemonkeys-" + lib, meta.get("id").getAsString());
                assertEquals("3.9.4", meta.get("version").getAsString());
                assertEquals("TwelveMonkeys ImageIO " + lib, meta.get("name").getAsString());
            }
            for (String asset : List.of("assets/brunde/icon.png", "assets/brunde/lang/en_us.json",
                    "assets/brunde/font/inter-regular.otf", "assets/brunde/font/inter-medium.otf",
                    "assets/brunde/font/inter-semibold.otf", "assets/brunde/font/OFL.txt",
                    "assets/brunde/font/logo.json", "assets/brunde/font/logo.png", "assets/brunde/molang/lib.molang")) {
                assertNotNull(zip.getEntry(asset), asset);
            }
            JsonObject lang = json(zip, "assets/brunde/lang/en_us.json");
            assertEquals("Ostrel", lang.get("key.category.brunde.brunde").getAsString());
            assertEquals("Sort inventory", lang.get("key.ostrel.inventorysort").getAsString());
            assertEquals("\ue000", json(zip, "assets/brunde/font/logo.json").getAsJsonArray("providers").get(0)
                    .getAsJsonObject().getAsJsonArray("chars").get(0).getAsString());
            zip.stream().forEach(e -> {
                assertFalse(e.getName().startsWith("com/google/gson"), e.getName());
                assertFalse(e.getName().startsWith("dev/ostrel/standin"), e.getName());
                for (String platform : List.of("net/", "org/spongepowered/", "org/objectweb/", "org/slf4j/",
                        "com/mojang/", "org/lwjgl/", "org/joml/", "dev/ostrel/loadcheck/")) {
                    assertFalse(e.getName().startsWith(platform), e.getName());
                }
            });
            assertEquals("Manifest-Version: 1.0\r\n\r\n",
                    new String(zip.getInputStream(zip.getEntry("META-INF/MANIFEST.MF")).readAllBytes(),
                            StandardCharsets.UTF_8));
        }
    }
}

package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.PunchyScanCache;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.standin.game.StandinRender;
import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import dev.ostrel.testing.GameFixture;
import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import javax.tools.ToolProvider;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import net.irisshaders.iris.Iris;
import net.irisshaders.iris.api.v0.IrisApi;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The stand-in's render passes through the mod's hook bodies: each piece's work, and the game's path without it. */
class StandinHookEffectsTest {
    @TempDir
    Path dir;
    GameFixture game;
    FeaturesManager modules;

    @BeforeEach
    void setUp() {
        game = new GameFixture(dir);
        modules = FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
    }

    @AfterEach
    void tearDown() {
        IrisApi.renderingShadowPass = false;
        Iris.pack = null;
        PerfTweaks.reset();
        game.close();
    }

    private static void perf(String key, boolean on) {
        FeaturesConfig.get().setOption(PerfTweaks.MODULE, key, String.valueOf(on));
        PerfTweaks.refreshFrom(FeaturesConfig.get());
    }

    @Test
    void theShieldIsDrawnLowerByTheOffsetOnlyOnTheBlockingArm() {
        float[] gameRight = {0.56f, -0.52f, -0.72f};
        float[] gameLeft = {-0.56f, -0.52f, -0.72f};
        record Case(String name, Set<String> woven, boolean enabled, String hand, boolean rightArm, float[] expected) {}
        Set<String> older = Set.of("ItemInHandRendererMixin");
        Set<String> newer = Set.of("FirstPersonHandsRendererMixin");
        for (Case c : List.of(
                new Case("main hand, right arm", older, true, "main", true, new float[] {0.56f + 0.18f, -0.52f - 0.32f, -0.72f}),
                new Case("main hand, the other arm", older, true, "main", false, gameLeft),
                new Case("off hand on the left arm, 26.3", newer, true, "off", false, new float[] {-0.56f - 0.18f, -0.52f - 0.32f, -0.72f}),
                new Case("not blocking", older, true, null, true, gameRight),
                new Case("module off", older, false, "main", true, gameRight),
                new Case("hook not woven", Set.of(), true, "main", true, gameRight))) {
            FeaturesConfig.get().setEnabled("lowshield", c.enabled());
            FeaturesConfig.get().setOption("lowshield", "amount", "lowest");
            modules.byId("lowshield").orElseThrow().tick();
            game.state.blockingHand = c.hand();
            game.state.rightHanded = true;
            StandinRender.Pose pose = StandinRender.firstPersonItem(c.woven(), c.rightArm(), 0);
            assertArrayEquals(c.expected(), pose.translation(), 1e-6f, c.name());
        }
    }

    @Test
    void shadowEntitiesOutsideTheShadowBoxAreRejectedBeforeTheDispatcherTest() {
        List<StandinRender.ShadowEntity> world = List.of(
                new StandinRender.ShadowEntity("near", false, 10, 64, 10, 0.3, 1.8),
                new StandinRender.ShadowEntity("far cow", false, 200, 64, 0, 0.45, 1.4),
                new StandinRender.ShadowEntity("far player", true, 200, 64, 0, 0.3, 1.8),
                new StandinRender.ShadowEntity("edge kept", false, -73, 64, 0, 0.3, 1.8),
                new StandinRender.ShadowEntity("edge out", false, -75, 64, 0, 0.3, 1.8));
        List<String> all = List.of("near", "far cow", "far player", "edge kept", "edge out");
        Set<String> woven = Set.of("IrisShadowExtractFilterMixin");
        record Case(String name, Set<String> woven, boolean on, double entityMultiplier, int renderDistance,
                    List<String> drawn) {}
        for (Case c : List.of(
                new Case("radius 64", woven, true, 1, 12, List.of("near", "far player", "edge kept")),
                new Case("entity multiplier halves the radius", woven, true, 0.5, 12, List.of("near", "far player")),
                new Case("radius at the render distance: no filtering", woven, true, 1, 4, all),
                new Case("switch off", woven, false, 1, 12, all),
                new Case("hook not woven", Set.of(), true, 1, 12, all))) {
            perf("shadowExtractFilter", c.on());
            StandinRender.ShadowPass pass = StandinRender.shadowPass(c.woven(), 1, c.entityMultiplier(), 64,
                    c.renderDistance(), world, 0, 64, 0);
            assertEquals(c.drawn(), pass.drawn(), c.name());
            assertEquals(c.drawn().size(), pass.dispatcherTests(), c.name() + ": a rejected entity skips the game's test");
        }
    }

    @Test
    void theShadowPassReusesTheMainPassPoseUnlessTheEntityMovedOrTheSwitchIsOff() {
        Set<String> woven = Set.of("ModelFeatureRendererAnimSkipMixin");
        record Case(String name, Set<String> woven, boolean on, int[] animations) {}
        for (Case c : List.of(
                new Case("switch on", woven, true, new int[] {2, 3, 3}),
                new Case("switch off", woven, false, new int[] {3, 3, 3}),
                new Case("hook not woven", Set.of(), true, new int[] {3, 3, 3}))) {
            perf("shadowAnimSkip", c.on());
            StandinRender.StandinModel still = new StandinRender.StandinModel(10, 0, 64, 0);
            StandinRender.StandinModel moving = new StandinRender.StandinModel(10, 5, 64, 5);
            StandinRender.StandinModel huge = new StandinRender.StandinModel(97, 9, 64, 9);
            List<StandinRender.StandinModel> models = List.of(still, moving, huge);
            for (boolean shadow : new boolean[] {true, false}) {
                IrisApi.renderingShadowPass = shadow;
                StandinRender.modelFeatures(c.woven(), models);
            }
            float[] mainPose = still.parts[3].clone();
            for (float[] part : still.parts) {
                java.util.Arrays.fill(part, -1);
            }
            moving.x += 1;
            IrisApi.renderingShadowPass = true;
            StandinRender.modelFeatures(c.woven(), models);
            assertArrayEquals(c.animations(), new int[] {still.animations, moving.animations, huge.animations}, c.name());
            if (c.animations()[0] == 2) {
                assertArrayEquals(mainPose, still.parts[3], c.name() + ": the stored pose is written back");
            }
            IrisApi.renderingShadowPass = false;
            StandinRender.modelFeatures(c.woven(), models);
        }
    }

    @Test
    void pipelinesOfVisitedDimensionsAreRetainedWithAShaderPack() {
        Set<String> woven = Set.of("IrisResetPipelineMixin");
        record Case(String name, Set<String> woven, boolean on, Object pack, int compiles, boolean retainedLine) {}
        for (Case c : List.of(
                new Case("retained", woven, true, "pack", 2, true),
                new Case("no shader pack", woven, true, null, 3, false),
                new Case("switch off", woven, false, "pack", 3, false),
                new Case("hook not woven", Set.of(), true, "pack", 3, false))) {
            perf("irisPipelineRetain", c.on());
            Iris.pack = c.pack();
            int logged = game.platform.log.size();
            StandinRender.ShaderPipelines pipelines = new StandinRender.ShaderPipelines(c.woven());
            pipelines.preparePipeline("overworld");
            for (String[] step : new String[][] {{"overworld", "the_nether"}, {"the_nether", "overworld"}}) {
                Iris.lastDimension = step[0];
                Iris.currentDimension = step[1];
                pipelines.changeDimension(step[1]);
            }
            assertEquals(c.compiles(), pipelines.compiles, c.name());
            assertEquals(c.retainedLine() ? 2 : 0, pipelines.shaderReloads(), c.name());
            boolean line = game.platform.log.subList(logged, game.platform.log.size()).stream().anyMatch(l -> l.contains(
                    "Ostrel: retaining Iris pipelines across dimension change (overworld -> the_nether)"));
            assertEquals(c.retainedLine(), line, c.name() + ": " + game.platform.log);
        }
    }

    @Test
    void theShadowProjectionsDepthRangeIsRemappedOnlyWithTheSwitchOn() {
        float[] projection = new float[16];
        for (int i = 0; i < 16; i++) {
            projection[i] = i + 1;
        }
        float[] remapped = projection.clone();
        for (int col = 0; col < 4; col++) {
            remapped[col * 4 + 2] = 2 * projection[col * 4 + 2] - projection[col * 4 + 3];
        }
        Set<String> woven = Set.of("IrisShadowFrustumMixin");
        record Case(String name, Set<String> woven, boolean on, float[] expected) {}
        for (Case c : List.of(
                new Case("switch on", woven, true, remapped),
                new Case("switch off", woven, false, projection),
                new Case("hook not woven", Set.of(), true, projection))) {
            perf("shadowRzFix", c.on());
            assertArrayEquals(c.expected(), StandinRender.shadowClippingProjection(c.woven(), projection), c.name());
        }
        assertArrayEquals(new float[] {1, 2, 3, 4}, java.util.Arrays.copyOf(projection, 4), "the game's matrix is untouched");
    }

    @Test
    void theOutlinePackScanIsAnsweredFromTheCacheUntilResourcesReload() {
        Set<String> woven = Set.of("PunchyOutlineScanCacheMixin");
        record Case(String name, Set<String> woven, boolean on, int scans) {}
        for (Case c : List.of(
                new Case("switch on: one scan, one after the reload", woven, true, 2),
                new Case("switch off", woven, false, 10),
                new Case("hook not woven", Set.of(), true, 10))) {
            perf("punchyScanCache", c.on());
            StandinRender.OutlinePackTest test = new StandinRender.OutlinePackTest(c.woven());
            test.bypass = true;
            for (int i = 0; i < 5; i++) {
                assertEquals(true, test.isOutlinePackBypassActive(), c.name());
            }
            PunchyScanCache.invalidate();
            test.bypass = false;
            for (int i = 0; i < 5; i++) {
                assertEquals(false, test.isOutlinePackBypassActive(), c.name() + ": the answer after the reload");
            }
            assertEquals(c.scans(), test.scans, c.name());
        }
    }

    /** A Sodium jar for the mods folder: the writer, encoder and sprite helper the fast path reaches by name. */
    private static void placeSodium(Path mods, Path work) throws IOException {
        Path src = TestConfig.modDir().resolve("test/data/sodium");
        Path classes = work.resolve("sodium-classes");
        List<String> args = new ArrayList<>(List.of("--release", "17", "-d", classes.toString()));
        try (Stream<Path> files = Files.walk(src)) {
            files.filter(f -> f.toString().endsWith(".java")).forEach(f -> args.add(f.toString()));
        }
        assertEquals(0, ToolProvider.getSystemJavaCompiler().run(null, null, null, args.toArray(String[]::new)));
        try (OutputStream out = Files.newOutputStream(mods.resolve("sodium.jar"));
             ZipOutputStream zip = new ZipOutputStream(out);
             Stream<Path> files = Files.walk(classes)) {
            zip.putNextEntry(new ZipEntry("fabric.mod.json"));
            zip.write("{\"schemaVersion\": 1, \"id\": \"sodium\", \"version\": \"0.9.1+mc26.2\"}"
                    .getBytes(StandardCharsets.UTF_8));
            for (Path f : files.filter(Files::isRegularFile).toList()) {
                zip.putNextEntry(new ZipEntry(classes.relativize(f).toString().replace('\\', '/')));
                zip.write(Files.readAllBytes(f));
            }
        }
    }

    @Test
    void inTheGameWithSodiumEntityQuadsAreEncodedBySodiumAndOtherBuffersKeepTheGamesWrite() throws Exception {
        record Case(String name, boolean sodium, String switchText, List<String> expected) {}
        for (Case c : List.of(
                new Case("switch on", true, null, List.of("game wrote  | block", "sodium holds 2 | 0", "sprites marked 1")),
                new Case("switch off", true, "false",
                        List.of("game wrote textured,plain | block", "sodium holds 0 | 0", "sprites marked 0")),
                new Case("without Sodium the hook is not woven", false, null,
                        List.of("game wrote textured,plain | block", "sodium holds no sodium | no sodium",
                                "sprites marked no sodium")))) {
            Path gameDir = Files.createDirectories(dir.resolve(c.name().replace(' ', '-')));
            Path mods = Files.createDirectories(gameDir.resolve("mods"));
            Files.copy(TestConfig.modJar(), mods.resolve("ostrel-mod.jar"));
            if (c.sodium()) {
                placeSodium(mods, gameDir);
            }
            if (c.switchText() != null) {
                Path features = Files.createDirectories(gameDir.resolve("config/ostrel")).resolve("features.json");
                Files.writeString(features, "{\"modules\": {\"perf\": {\"options\": {\"sodiumEntityFastPath\": \""
                        + c.switchText() + "\"}}}}");
            }
            GameControl g = StandinLoader.launch(LaunchOptions.forTest(gameDir));
            try {
                g.tick(1);
                assertEquals(c.sodium(), g.wovenHooks().contains("SodiumBakedQuadFastPathMixin"), c.name());
                assertEquals(c.expected(), g.callStatic("dev.ostrel.standin.game.StandinRender", "entityQuadProbe"),
                        c.name());
            } finally {
                g.shutdown();
            }
        }
    }
}

package dev.ostrel.client.cosmetics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.TickingCosmetic;
import dev.ostrel.client.api.cosmetics.WearerState;
import dev.ostrel.client.avatar.AvatarContexts;
import dev.ostrel.client.bedrock.BedrockSamples;
import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.cosmetics.data.ContentGuard;
import dev.ostrel.client.cosmetics.data.CosmeticStub;
import dev.ostrel.client.cosmetics.data.DataCosmetic;
import dev.ostrel.client.cosmetics.data.DataCosmeticLoader;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.testing.RecordingTextures;
import dev.ostrel.testing.TestPlatform;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.UUID;
import java.util.concurrent.atomic.AtomicInteger;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class PieceRuntimeTest {
    private TestPlatform platform;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        AvatarContexts.clear();
    }

    @AfterEach
    void tearDown() {
        AvatarContexts.clear();
        platform.close();
    }

    record Player(UUID id, int entityId) implements LevelView.PlayerView {
        @Override
        public String name() {
            return "p" + entityId;
        }

        @Override
        public double x() {
            return 0;
        }

        @Override
        public double y() {
            return 64;
        }

        @Override
        public double z() {
            return 0;
        }

        @Override
        public float bodyYaw() {
            return 0;
        }
    }

    static LevelView level(List<LevelView.PlayerView> players) {
        return new LevelView() {
            @Override
            public boolean hasLevel() {
                return true;
            }

            @Override
            public Optional<PlayerView> localPlayer() {
                return Optional.of(players.get(0));
            }

            @Override
            public List<PlayerView> players() {
                return players;
            }

            @Override
            public Optional<String> serverAddress() {
                return Optional.empty();
            }

            @Override
            public long levelTicks() {
                return 0;
            }
        };
    }

    static byte[] png(int w, int h) throws IOException {
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageIO.write(img, "png", out);
        return out.toByteArray();
    }

    /** A data piece from the sample hat under a given id, with optional extra definition keys. */
    static Cosmetic hat(String id, String extra, RecordingTextures textures) throws IOException {
        Map<String, byte[]> files = new HashMap<>();
        files.put("cosmetic.json", ("{\"id\":\"" + id + "\",\"slot\":\"head\"" + extra + "}")
                .getBytes(StandardCharsets.UTF_8));
        files.put("model.geo.json", BedrockSamples.read("lantern_hat.geo.json").getBytes(StandardCharsets.UTF_8));
        files.put("model.animation.json",
                BedrockSamples.read("lantern_hat.animation.json").getBytes(StandardCharsets.UTF_8));
        files.put("texture.png", png(64, 32));
        return DataCosmeticLoader.load(id, files::get, textures);
    }

    @Test
    void theControllerRunsOncePerPlayerPerTickWhateverIsWorn() throws IOException {
        RecordingTextures textures = new RecordingTextures();
        List<Cosmetic> pieces = List.of(hat("hat_a", "", textures), hat("hat_b", "", textures),
                hat("hat_c", "", textures));
        Player dressed = new Player(UUID.randomUUID(), 7);
        Player bare = new Player(UUID.randomUUID(), 8);
        LevelView world = level(List.of(dressed, bare));
        RecordingCollector collector = new RecordingCollector();
        for (int tick = 0; tick < 5; tick++) {
            AvatarContexts.tick(world, "level");
            for (Cosmetic c : pieces) {
                ((DataCosmetic) c).submit(CustomGeometry.Pose.identity(), collector, 0xF000F0,
                        new WearerState(dressed.entityId(), 0, 64, 0, 0, false, false, 0, null));
            }
        }
        assertEquals(5, AvatarContexts.find(7).orElseThrow().contextValue("current_tick"));
        assertEquals(5, AvatarContexts.find(8).orElseThrow().contextValue("current_tick"));
        assertEquals(15, collector.submissions().size());
        assertEquals("entity_cutout(brunde:cosmetics/hat_a/texture.png)", collector.submissions().get(0).renderType());
        assertTrue(collector.vertexCount() > 0);
        assertTrue(textures.has("brunde:cosmetics/hat_c/texture.png"));

        AvatarContexts.tick(level(List.of(dressed)), "level");
        assertTrue(AvatarContexts.find(8).isEmpty(), "a player who left loses the context");
        AvatarContexts.tick(world, "other level");
        assertEquals(1, AvatarContexts.find(7).orElseThrow().contextValue("current_tick"), "a new level starts afresh");
    }

    /** The sample ember effect under the id "embers". */
    static void registerEmbers() throws IOException {
        dev.ostrel.client.bedrock.particle.ParticleEffects.register("embers",
                dev.ostrel.client.bedrock.particle.ParticleEffects.parse(BedrockSamples.read("embers.particle.json"),
                        "embers.particle.json"));
    }

    @Test
    void particleEntriesFireOnlyOnceThePieceWasDrawnWithACamera() throws IOException {
        registerEmbers();
        DataCosmetic hat = (DataCosmetic) hat("ember_hat", ",\"particles\":{\"glow\":{\"effect\":\"embers\","
                + "\"bone\":\"hat\",\"when\":\"1\"},\"lost\":{\"effect\":\"embers\",\"bone\":\"nowhere\","
                + "\"when\":\"1\"}}", new RecordingTextures());
        Player wearer = new Player(UUID.randomUUID(), 11);
        LevelView world = level(List.of(wearer));
        WearerState state = new WearerState(11, 0, 64, 0, 0, false, false, 0, null);
        dev.ostrel.client.cosmetics.particle.CameraAccess.clear();
        try {
            for (int i = 0; i < 3; i++) {
                AvatarContexts.tick(world, "level");
                hat.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state);
            }
            assertEquals(0, hat.emitterCount(11), "no camera yet: the anchor was never placed");
            dev.ostrel.client.cosmetics.particle.CameraAccess.set(0, 65.6, -3);
            hat.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state);
            AvatarContexts.tick(world, "level");
            hat.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state);
            assertEquals(1, hat.emitterCount(11), "a steady entry keeps one emitter");
            RecordingCollector drawn = new RecordingCollector();
            for (int i = 0; i < 6; i++) {
                AvatarContexts.tick(world, "level");
                drawn = new RecordingCollector();
                hat.submit(CustomGeometry.Pose.identity(), drawn, 0, state);
            }
            assertTrue(drawn.submissions().stream().anyMatch(x -> !x.renderType().startsWith("entity_cutout(")),
                    "the piece's particles are drawn after its geometry: " + drawn.submissions());
        } finally {
            dev.ostrel.client.cosmetics.particle.CameraAccess.clear();
        }
        assertEquals(1, platform.count("particles.lost hangs on \"nowhere\", which is neither a bone nor a locator"));
    }

    @Test
    void eventEntriesFireFromTheWorldDriveAndPhysicsBindsToThePiecesBones() throws IOException {
        registerEmbers();
        DataCosmetic hat = (DataCosmetic) hat("jump_hat", ",\"physics\":{\"swing\":{\"type\":\"spring\","
                + "\"bone\":\"tassel\"}},\"particles\":{\"hop\":{\"effect\":\"embers\",\"bone\":\"hat\","
                + "\"on\":\"jump\",\"rate\":\"burst\"}}", new RecordingTextures());
        double[] motion = {1, 0};
        AvatarContexts.setQuerySources(p -> values -> {
            values[dev.ostrel.client.avatar.AvatarQuery.IS_ON_GROUND.ordinal()] = motion[0];
            values[dev.ostrel.client.avatar.AvatarQuery.LOCAL_Y_VELOCITY.ordinal()] = motion[1];
        });
        Player wearer = new Player(UUID.randomUUID(), 12);
        LevelView world = level(List.of(wearer));
        WearerState state = new WearerState(12, 0, 64, 0, 0, false, false, 0, null);
        dev.ostrel.client.cosmetics.particle.CameraAccess.set(0, 65.6, -3);
        try {
            for (int i = 0; i < 4; i++) {
                AvatarContexts.tick(world, "level");
                hat.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state);
            }
            assertEquals(0, hat.emitterCount(12), "standing still fires nothing");
            motion[0] = 0;
            motion[1] = 4.2;
            AvatarContexts.tick(world, "level");
            hat.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state);
            assertEquals(1, hat.emitterCount(12), "the jump fired the burst");
            assertTrue(hat.physicsTicked(12), "the spring on the tassel ran");

            DataCosmetic lost = (DataCosmetic) hat("lost_hat", ",\"physics\":{\"swing\":{\"type\":\"spring\","
                    + "\"bone\":\"nowhere\"}}", new RecordingTextures());
            AvatarContexts.tick(world, "level");
            lost.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state);
            hat.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state);
            assertEquals(1, platform.count("Ostrel data cosmetic lost_hat disabled"));
            assertEquals(0, platform.count("Ostrel data cosmetic jump_hat disabled"));
        } finally {
            dev.ostrel.client.cosmetics.particle.CameraAccess.clear();
            AvatarContexts.setQuerySources(p -> dev.ostrel.client.avatar.AvatarContext.QuerySource.NONE);
        }
    }

    @Test
    void wornEquipmentHidesPiecesByTheirMask() throws IOException {
        Cosmetic wings = hat("wings", ",\"compatibility\":{\"hide_with\":[\"elytra\"]}", new RecordingTextures());
        WearerState elytra = new WearerState(3, 0, 0, 0, 0, false, false,
                dev.ostrel.client.cosmetics.data.HideRules.ELYTRA, null);
        WearerState chestplate = new WearerState(3, 0, 0, 0, 0, false, false,
                dev.ostrel.client.cosmetics.data.HideRules.CHESTPLATE, null);
        assertFalse(CosmeticVisibility.shows(wings, elytra));
        assertTrue(CosmeticVisibility.shows(wings, chestplate));
        WearerState preview = new WearerState(-1_000_000, 0, 0, 0, 0, false, false,
                dev.ostrel.client.cosmetics.data.HideRules.ELYTRA, null);
        assertTrue(CosmeticVisibility.shows(wings, preview), "previews show everything");
    }

    @Test
    void aBrokenFolderBecomesAStubInItsSlot() throws IOException {
        RecordingTextures textures = new RecordingTextures();
        Map<String, byte[]> files = Map.of("cosmetic.json",
                "{\"id\":\"other\",\"slot\":\"back\"}".getBytes(StandardCharsets.UTF_8));
        Cosmetic c = DataCosmeticLoader.load("cape", files::get, textures);
        assertInstanceOf(CosmeticStub.class, c);
        assertEquals(CosmeticSlot.BACK, c.slot());
        assertEquals(1, platform.count("Ostrel data cosmetic 'cape' skipped: declares id 'other' but lives in 'cape'"));
        Map<String, byte[]> big = new HashMap<>();
        big.put("cosmetic.json", "{\"id\":\"big\",\"slot\":\"head\"}".getBytes(StandardCharsets.UTF_8));
        big.put("model.geo.json", BedrockSamples.read("lantern_hat.geo.json").getBytes(StandardCharsets.UTF_8));
        byte[] header = png(16, 16);
        header[16] = 0;
        header[17] = 0;
        header[18] = 0x10;
        header[19] = 0x01;
        big.put("texture.png", header);
        assertInstanceOf(CosmeticStub.class, DataCosmeticLoader.load("big", big::get, textures));
        assertEquals(1, platform.count("cosmetic sheet big/texture.png: 4097x16 exceeds 4096x4096"));
        assertTrue(textures.registered.keySet().stream().noneMatch(k -> k.contains("/big/")));
    }

    @Test
    void aThrowingPieceSwitchesOffAloneAndTheOthersKeepTicking() {
        AtomicInteger good = new AtomicInteger();
        AtomicInteger bad = new AtomicInteger();
        TickingCosmetic ok = new Ticking("halo", CosmeticSlot.HEAD, good::incrementAndGet);
        TickingCosmetic boom = new Ticking("rocket", CosmeticSlot.BACK, () -> {
            bad.incrementAndGet();
            throw new IllegalStateException("boom");
        });
        Player a = new Player(UUID.randomUUID(), 1);
        Player b = new Player(UUID.randomUUID(), 2);
        LevelView world = level(List.of(a, b));
        ContentGuard guard = new ContentGuard();
        List<String> worn = new ArrayList<>();
        CosmeticsManager.Equipped equipped = (player, slot) -> {
            worn.add(slot.key);
            return switch (slot) {
                case HEAD -> Optional.of(ok);
                case BACK -> Optional.of(boom);
                default -> Optional.empty();
            };
        };
        for (int i = 0; i < 3; i++) {
            CosmeticsManager.tickPieces(world, equipped, guard);
        }
        assertEquals(6, good.get(), "ticked once per wearer and tick");
        assertEquals(1, bad.get(), "the throwing piece is not run again");
        assertFalse(guard.off(), "one piece failing leaves cosmetics on");
        assertEquals(1, platform.count("Ostrel content: cosmetic rocket (tick) failed and is disabled for this session"));
        assertEquals(List.of("head", "back", "waist", "feet", "companion"), worn.subList(0, 5));
    }

    @Test
    void twentySlowFramesInARowSwitchCosmeticsOff() {
        ContentGuard guard = new ContentGuard();
        for (int i = 0; i < 19; i++) {
            guard.frame(9_000_000);
        }
        guard.frame(1_000);
        for (int i = 0; i < 19; i++) {
            guard.frame(9_000_000);
        }
        assertFalse(guard.off());
        guard.frame(12_500_000);
        assertTrue(guard.off());
        assertEquals(1, platform.count("switched off for this session — the Ostrel layer needed more than 8 ms on 20 "
                + "frames in a row (last: 12 ms)"));
    }

    record Ticking(String id, CosmeticSlot slot, Runnable action) implements TickingCosmetic {
        @Override
        public void tick(LevelView.PlayerView player, LevelView level) {
            action.run();
        }
    }
}

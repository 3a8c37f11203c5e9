package dev.ostrel.client.cosmetics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.GeometryCosmetic;
import dev.ostrel.client.api.cosmetics.PoseSnapshot;
import dev.ostrel.client.api.cosmetics.WearerState;
import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.cosmetics.data.ContentGuard;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.testing.TestPlatform;
import java.util.ArrayList;
import java.util.EnumMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.UUID;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class LayerTest {
    private TestPlatform platform;
    private final List<String> drawn = new ArrayList<>();
    private final Map<String, Cosmetic> pieces = new java.util.HashMap<>();
    private final UUID player = UUID.randomUUID();
    private Loadout worn = Loadout.EMPTY;

    record Piece(String id, CosmeticSlot slot, List<String> drawn) implements GeometryCosmetic {
        @Override
        public void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int light, WearerState s) {
            if (id.equals("bomb")) {
                throw new IllegalStateException("bad piece code");
            }
            drawn.add(id);
        }
    }

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
        Map<CosmeticSlot, String> all = new EnumMap<>(CosmeticSlot.class);
        for (CosmeticSlot s : CosmeticSlot.values()) {
            pieces.put(s.key + "_piece", new Piece(s.key + "_piece", s, drawn));
            all.put(s, s.key + "_piece");
        }
        worn = Loadout.of(all);
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    private OstrelCosmeticsLayer layer(ContentGuard guard) {
        return new OstrelCosmeticsLayer(guard, () -> true, id -> id.equals(player) ? worn : Loadout.EMPTY,
                id -> worn, id -> Optional.ofNullable(pieces.get(id)), System::nanoTime);
    }

    private static WearerState state(boolean sleeping, float[] pose) {
        return new WearerState(5, 0, 0, 0, 0, sleeping, false, 0, pose);
    }

    @Test
    void sleepersShowTheirHeadPieceAndInvisiblePlayersNothingButTheirPose() {
        OstrelCosmeticsLayer layer = layer(new ContentGuard());
        RecordingCollector c = new RecordingCollector();
        layer.submit(CustomGeometry.Pose.identity(), c, 0, state(false, null),
                new OstrelCosmeticsLayer.Wearer(player, false, false, null));
        assertEquals(List.of("head_piece", "back_piece", "waist_piece", "feet_piece", "companion_piece"), drawn);
        drawn.clear();
        layer.submit(CustomGeometry.Pose.identity(), c, 0, state(true, null),
                new OstrelCosmeticsLayer.Wearer(player, false, false, null));
        assertEquals(List.of("head_piece"), drawn);
        drawn.clear();

        float[] pose = new float[PoseSnapshot.FLOATS];
        PoseSnapshot.Model model = i -> new PoseSnapshot.Part() {
            public float x() { return i; }
            public float y() { return 0; }
            public float z() { return 0; }
            public float xRot() { return 0; }
            public float yRot() { return 0; }
            public float zRot() { return 0; }
            public float xScale() { return 1; }
            public float yScale() { return 1; }
            public float zScale() { return 1; }
            public void set(float x, float y, float z, float a, float b, float d, float e, float f, float g) {}
        };
        layer.submit(CustomGeometry.Pose.identity(), c, 0, state(false, pose),
                new OstrelCosmeticsLayer.Wearer(player, true, false, model));
        assertEquals(List.of(), drawn);
        assertEquals(6, PoseSnapshot.x(pose, PoseSnapshot.LEFT_LEG), "the pose is still captured for emotes");
        assertEquals(1, platform.count("Ostrel cosmetics layer active (player render path hooked)"));
    }

    @Test
    void aThrowingLayerSwitchesCosmeticsOffForTheSession() {
        pieces.put("bomb", new Piece("bomb", CosmeticSlot.WAIST, drawn));
        worn = worn.with(CosmeticSlot.WAIST, "bomb");
        ContentGuard guard = new ContentGuard();
        OstrelCosmeticsLayer layer = layer(guard);
        layer.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state(false, null),
                new OstrelCosmeticsLayer.Wearer(player, false, false, null));
        assertTrue(guard.off());
        assertEquals(1, platform.count("switched off for this session — the render layer threw "
                + "java.lang.IllegalStateException: bad piece code"));
        drawn.clear();
        layer.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), 0, state(false, null),
                new OstrelCosmeticsLayer.Wearer(player, false, false, null));
        assertEquals(List.of(), drawn);
    }
}

package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.bedrock.BedrockSamples;
import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.bedrock.particle.ParticleEffect;
import dev.ostrel.client.bedrock.particle.ParticleEffects;
import dev.ostrel.client.emotes.anim.EmoteClip;
import dev.ostrel.client.emotes.anim.EmotePose;
import dev.ostrel.client.emotes.engine.EmoteAvatar;
import dev.ostrel.client.emotes.engine.EmoteClock;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteModel;
import dev.ostrel.client.emotes.engine.EmotePlayer;
import dev.ostrel.client.emotes.engine.EmoteRenderState;
import dev.ostrel.client.emotes.engine.PropAssets;
import dev.ostrel.client.emotes.render.BendyLimbsModel;
import dev.ostrel.client.emotes.render.EmoteLimbsLayer;
import dev.ostrel.client.emotes.render.EmoteMeshLayer;
import dev.ostrel.client.emotes.rig.Rig;
import dev.ostrel.client.platform.CustomGeometry;
import dev.ostrel.testing.TestPlatform;
import java.util.List;
import java.util.Optional;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ClipPlaybackTest {
    TestPlatform platform;

    @BeforeEach
    void setUp() {
        platform = TestPlatform.install();
    }

    @AfterEach
    void tearDown() {
        platform.close();
    }

    static EmoteClip clip(String body) throws EmoteClip.ClipException {
        return EmoteClip.parse(body, "c.brunde-anim.json");
    }

    @ParameterizedTest
    @CsvSource({"10, true, 1000, 10", "10, true, 250, 250", "30.5, false, 100, 31", "30.5, false, 7, 7", "10, true, 0, 0"})
    void lateStartsCatchUp(float length, boolean loop, int elapsed, int expected) throws Exception {
        assertEquals(expected, EmoteClock.catchUp(clip("{\"length\":" + length + ",\"loop\":" + loop + "}"), elapsed));
    }

    @Test
    void blendsInAndOutAndFiresFrameZeroOnce() throws Exception {
        EmoteClip c = clip("{\"length\":10,\"loop\":true,\"blend_in\":4,\"blend_out\":2,\"events\":["
                + "{\"type\":\"sound\",\"id\":\"pop\",\"frame\":0}]}");
        EmotePlayer p = new EmotePlayer();
        p.start(c);
        assertEquals(1, p.fired().size(), "frame 0 fires at the start");
        assertEquals(0.5f, p.weight(2), 1e-6, "smooth(2 / 4)");
        int fires = 0;
        for (int i = 0; i < 10; i++) {
            p.tick();
            fires += p.fired().size();
        }
        assertEquals(1, fires, "once per loop: on the wrap back to 0");
        p.stop();
        p.tick();
        assertTrue(p.stopping());
        p.tick();
        assertTrue(p.finished(), "released after blend_out ticks");
    }

    static ParticleEffect effect() {
        return ParticleEffects.parse(BedrockSamples.read("sparkle_burst.particle.json"), "sparkle");
    }

    @Test
    void particleEventAtFrameZeroSpawnsOnceOnThePlacedAvatar() throws Exception {
        EmoteClip c = clip("{\"length\":20,\"events\":[{\"type\":\"particle\",\"bone\":\"right_hand\",\"effect\":\"fx\","
                + "\"frame\":0,\"duration\":3}]}");
        int[] asked = {0};
        EmoteAvatar a = new EmoteAvatar(7, new PropAssets(getClass().getClassLoader()), id -> {
            asked[0]++;
            return Optional.of(effect());
        });
        a.place(0, 64, 0, 0);
        a.start(c, 0);
        a.tick();
        a.tick();
        assertEquals(1, asked[0], "spawned once, not again on the next tick");
    }

    @Test
    void groundPropStaysWherePlaced() throws Exception {
        EmoteClip c = clip("{\"length\":50,\"bones\":{\"ground_1\":{\"location\":{\"x\":[{\"frame\":0,\"value\":0,"
                + "\"interp\":\"LINEAR\"},{\"frame\":50,\"value\":20,\"interp\":\"LINEAR\"}]}}},"
                + "\"events\":[{\"type\":\"prop\",\"bone\":\"ground_1\",\"prop\":\"crate\",\"from\":10,\"to\":40}]}");
        EmoteAvatar a = new EmoteAvatar(7, new PropAssets(getClass().getClassLoader()), id -> Optional.empty());
        a.place(100, 64, 100, 0);
        a.start(c, 0);
        for (int i = 0; i < 10; i++) {
            a.tick();
        }
        double[] spot = a.groundAnchors().values().iterator().next().clone();
        a.place(105, 64, 90, 90);
        for (int i = 0; i < 20; i++) {
            a.tick();
        }
        assertEquals(1, a.groundAnchors().size());
        a.evaluate(0);
        assertTrue(a.pose().visible[Rig.GROUND_1], "an active prop shows its bone");
        double[] still = a.groundAnchors().values().iterator().next();
        for (int k = 0; k < 3; k++) {
            assertEquals(spot[k], still[k], 1e-9);
        }
        for (int i = 0; i < 11; i++) {
            a.tick();
        }
        assertTrue(a.groundAnchors().isEmpty(), "forgotten after frame 40");
    }

    @Test
    void shippedSamplePropLoadsAndDrawsOnItsBone() throws Exception {
        EmoteClip c = clip("{\"length\":20,\"events\":[{\"type\":\"prop\",\"bone\":\"right_hand\","
                + "\"prop\":\"v2_sample_cube\",\"from\":0,\"to\":20,\"rotation\":[0,90,0]},"
                + "{\"type\":\"prop\",\"bone\":\"prop_2\",\"prop\":\"no_such_prop\",\"from\":0,\"to\":20}]}");
        EmoteAvatar a = new EmoteAvatar(3, new PropAssets(getClass().getClassLoader()), id -> Optional.empty());
        a.start(c, 0);
        a.tick();
        a.evaluate(0);
        RecordingCollector rec = new RecordingCollector();
        a.submitProps(CustomGeometry.Pose.identity(), rec, 1, 2);
        assertEquals(1, rec.submissions().size());
        assertEquals("entity_cutout:brunde:emotes/props/v2_sample_cube/texture.png", rec.submissions().get(0).renderType());
        assertEquals(24, rec.submissions().get(0).vertices().size(), "one cube");
        assertEquals(1, platform.count("prop 'no_such_prop' has no model at assets/brunde/emotes/props/no_such_prop/model.geo.json"));
        a.submitProps(CustomGeometry.Pose.identity(), rec, 1, 2);
        assertEquals(1, platform.count("no_such_prop"), "a missing prop is looked up and reported once");
    }

    @Test
    void nonFinitePoseShowsNeutralAndWarns() throws Exception {
        EmoteClip c = clip("{\"id\":\"boom\",\"length\":10,\"blend_in\":0,\"bones\":{"
                + "\"low_body\":{\"location\":{\"y\":[{\"frame\":0,\"value\":3e38,\"interp\":\"LINEAR\"}]}},"
                + "\"body\":{\"location\":{\"y\":[{\"frame\":0,\"value\":3e38,\"interp\":\"LINEAR\"}]}}}}");
        EmoteAvatar a = new EmoteAvatar(9, new PropAssets(getClass().getClassLoader()), id -> Optional.empty());
        a.start(c, 0);
        assertEquals(0, a.evaluate(0.5f));
        assertFalse(a.poseFinite());
        float[] s = a.vanillaPose();
        for (int p = 0; p < 7; p++) {
            assertEquals(0, s[p * 9 + 1]);
            assertEquals(1, s[p * 9 + 6]);
        }
        assertEquals(1, platform.count("Ostrel emotes: boom produced a non-finite pose on 9"));
        assertEquals(0, a.submitMesh(CustomGeometry.Pose.identity(), new RecordingCollector(), "skin", false, 0, 0, 63));
    }

    // ---- the engine posing models and the two layers ----

    static final class FakePart implements EmoteModel.Part {
        float[] v = {0, 0, 0, 0, 0, 0, 1, 1, 1};
        boolean visible = true;

        @Override public float x() { return v[0]; }
        @Override public float y() { return v[1]; }
        @Override public float z() { return v[2]; }
        @Override public float xRot() { return v[3]; }
        @Override public float yRot() { return v[4]; }
        @Override public float zRot() { return v[5]; }
        @Override public float xScale() { return v[6]; }
        @Override public float yScale() { return v[7]; }
        @Override public float zScale() { return v[8]; }
        @Override public void set(float x, float y, float z, float a, float b, float c, float sx, float sy, float sz) {
            v = new float[] {x, y, z, a, b, c, sx, sy, sz};
        }
        @Override public boolean visible() { return visible; }
        @Override public void setVisible(boolean b) { visible = b; }
    }

    static final class FakeModel implements EmoteModel {
        final FakePart[] parts = new FakePart[7];
        final boolean skin;
        EmoteRenderState state;

        FakeModel(boolean skin) {
            this.skin = skin;
            for (int i = 0; i < 7; i++) {
                parts[i] = new FakePart();
            }
        }

        @Override public Part part(int i) { return parts[i]; }
        @Override public boolean isPlayerSkinModel() { return skin; }
        @Override public EmoteRenderState state() { return state; }
    }

    static EmoteRenderState state(int id, float age) {
        return new EmoteRenderState() {
            @Override public int entityId() { return id; }
            @Override public float ageInTicks() { return age; }
            @Override public float partialTick() { return 0; }
            @Override public boolean slim() { return false; }
            @Override public String skinTexture() { return "minecraft:skin/steve"; }
            @Override public float[] parentPose() {
                float[] p = new float[63];
                for (int i = 0; i < 7; i++) {
                    p[i * 9 + 6] = p[i * 9 + 7] = p[i * 9 + 8] = 1;
                }
                return p;
            }
        };
    }

    @Test
    void bentElbowDrawsBendyLimbsAndHidesTheVanillaArm() {
        FakeHost host = new FakeHost();
        EmoteEngine engine = new EmoteEngine(host, new FakeLink(), () -> 0L, false);
        Emote elbow = new Emote("elbow", "Elbow", Emote.Category.GESTURE, true, 20, false, (p, t) -> p.rArmBend = 1);
        engine.setPreview(-1_000_300, elbow);
        FakeModel skin = new FakeModel(true), armour = new FakeModel(false);
        EmoteRenderState st = state(-1_000_300, 4);
        engine.apply(skin, st);
        engine.apply(armour, st);
        assertFalse(skin.parts[EmoteModel.RIGHT_ARM].visible, "the vanilla arm is hidden");
        assertTrue(skin.parts[EmoteModel.HEAD].visible);
        assertTrue(armour.parts[EmoteModel.RIGHT_ARM].visible, "equipment models keep their limbs");
        assertEquals(12, skin.parts[EmoteModel.RIGHT_LEG].v[1], 1e-6, "legs moved to the pose's pivots");

        EmoteLimbsLayer limbs = new EmoteLimbsLayer(engine);
        RecordingCollector rec = new RecordingCollector();
        assertTrue(limbs.submit(CustomGeometry.Pose.identity(), rec, st, null) > 0);
        assertEquals("entity_translucent:minecraft:skin/steve", rec.submissions().get(0).renderType());
        assertEquals(3f, limbs.model(true).width(BendyLimbsModel.RIGHT_ARM), "slim arms are 3 pixels");

        // The local player at weight 0.01: neither the model nor the layer is touched.
        engine.setPreview(-1_000_300, null);
        engine.play(elbow);
        EmoteRenderState early = state(host.local.entityId, host.local.tickCount + 0.175f);
        EmotePose pose = new EmotePose();
        float w = engine.sample(early, pose);
        assertTrue(w > 0.005f && w < 0.02f, "weight " + w);
        FakeModel fresh = new FakeModel(true);
        engine.apply(fresh, early);
        assertTrue(fresh.parts[EmoteModel.RIGHT_ARM].visible);
        assertEquals(0, limbs.submit(CustomGeometry.Pose.identity(), new RecordingCollector(), early, null));
        engine.apply(skin, st);
        assertTrue(skin.parts[EmoteModel.RIGHT_ARM].visible, "limbs hidden earlier are shown again");
    }

    @Test
    void equipmentRidesTheParentPose() {
        EmoteEngine engine = new EmoteEngine(new FakeHost(), new FakeLink(), () -> 0L, false);
        FakeModel cape = new FakeModel(false), armour = new FakeModel(false), skin = new FakeModel(true);
        float[] parent = state(1, 0).parentPose();
        parent[0] = 2;
        parent[2 * 9 + 3] = 0.4f;
        EmoteRenderState st = new EmoteRenderState() {
            @Override public int entityId() { return 1; }
            @Override public float ageInTicks() { return 0; }
            @Override public float partialTick() { return 0; }
            @Override public boolean slim() { return false; }
            @Override public float[] parentPose() { return parent; }
        };
        engine.armorRidesBodyRoot(cape, st, true, true, 2);
        engine.armorRidesBodyRoot(armour, st, false, false, 0);
        engine.armorRidesBodyRoot(skin, st, false, false, 0);
        assertEquals(2, cape.parts[EmoteModel.ROOT].v[0]);
        assertEquals(0.4 + Math.toRadians(23), cape.parts[EmoteModel.BODY].v[3], 1e-5, "tilted by 3 + 20 degrees");
        assertEquals(2, armour.parts[EmoteModel.ROOT].v[0]);
        assertEquals(0, armour.parts[EmoteModel.BODY].v[3], "equipment takes the root only");
        assertEquals(0, skin.parts[EmoteModel.ROOT].v[0], "the skin model is not equipment");
        assertEquals(1, platform.count("Ostrel armor: riding the body root (mechanism live)"));
    }

    static EmoteEngine engineWithClip(FakeHost host, String id, String body, boolean loops, float duration) {
        EmoteEngine engine = new EmoteEngine(host, new FakeLink(), () -> 0L, false);
        engine.catalog().applyManifest(List.of(new EmoteMeta(id, id, Emote.Category.DANCE, loops, duration, false, 1,
                null, true, null, true, null, "", EmoteData.sha256(body))));
        engine.data().ensure(id);
        engine.data().accept(id, body);
        assertNotNull(engine.data().clip(id));
        return engine;
    }

    @Test
    void remoteClipRunJoinsAtTheReportedAgeAndPreviewsRestartAfterARest() {
        FakeHost host = new FakeHost();
        FakeHost.Player bob = host.add(java.util.UUID.randomUUID(), 77);
        bob.tickCount = 1000;
        String body = "{\"format_version\":1,\"length\":100,\"loop\":true}";
        EmoteEngine engine = engineWithClip(host, "floss", body, true, 100);
        engine.remote().sync(java.util.Map.of(bob.uuid, new EmoteLink.Report("floss", 5_000, -1)), host.local.uuid);
        host.advance();
        engine.tick();
        EmoteAvatar a = engine.v2Avatar(77);
        assertNotNull(a);
        assertEquals(101, a.player().ticks(), "100 ticks caught up at the start, then this tick");

        String gesture = "{\"format_version\":1,\"length\":10}";
        EmoteEngine previews = engineWithClip(host, "bow", gesture, false, 10);
        previews.setPreview(-1_000_500, previews.catalog().byId("bow"));
        int restarts = 0, last = 0;
        for (int i = 0; i < 60; i++) {
            previews.tick();
            int t = previews.v2Avatar(-1_000_500).player().ticks();
            if (t < last) {
                restarts++;
                assertEquals(24, last, "restarts once its length + 14 ticks have passed");
            }
            last = t;
        }
        assertEquals(2, restarts);
    }

    @Test
    void invisiblePlayersShowNoMesh() {
        FakeHost host = new FakeHost();
        EmoteEngine engine = engineWithClip(host, "floss", "{\"format_version\":1,\"length\":20,\"loop\":true}",
                true, 20);
        engine.play(engine.catalog().byId("floss"));
        host.advance();
        engine.tick();
        EmoteRenderState visible = state(host.local.entityId, host.local.tickCount);
        EmoteRenderState invisible = new EmoteRenderState() {
            @Override public int entityId() { return visible.entityId(); }
            @Override public float ageInTicks() { return visible.ageInTicks(); }
            @Override public float partialTick() { return 0; }
            @Override public boolean slim() { return true; }
            @Override public boolean invisible() { return true; }
            @Override public String skinTexture() { return "skin"; }
        };
        RecordingCollector rec = new RecordingCollector();
        new EmoteMeshLayer(engine).submit(CustomGeometry.Pose.identity(), rec, invisible, null);
        assertTrue(rec.submissions().isEmpty());
        new EmoteMeshLayer(engine).submit(CustomGeometry.Pose.identity(), rec, visible, null);
        assertEquals(1, rec.submissions().size());
    }

    @Test
    void clipEmoteOwnsThePlayerAndTheMeshLayerDrawsIt() {
        FakeHost host = new FakeHost();
        host.local.tickCount = 100;
        EmoteEngine engine = new EmoteEngine(host, new FakeLink(), () -> 0L, false);
        String body = "{\"format_version\":1,\"length\":20,\"loop\":true,\"bones\":{\"low_right_arm\":{\"rotation\":"
                + "{\"x\":[{\"frame\":0,\"value\":-1,\"interp\":\"LINEAR\"}]}}}}";
        engine.catalog().applyManifest(List.of(new EmoteMeta("floss", "Floss", Emote.Category.DANCE, true, 20, false, 1,
                null, true, null, true, null, "", EmoteData.sha256(body))));
        engine.play(engine.catalog().byId("floss"));
        engine.data().accept("floss", body);
        assertNotNull(engine.data().clip("floss"));
        for (int i = 0; i < 5; i++) {
            host.advance();
            engine.tick();
        }
        EmoteRenderState st = state(host.local.entityId, host.local.tickCount);
        assertTrue(engine.ownsV2(st));
        assertEquals(0, engine.sample(st, new EmotePose()), "a playing clip wins over the first generation");
        FakeModel skin = new FakeModel(true);
        engine.applyBase(skin, st);
        for (int p = EmoteModel.HEAD; p <= EmoteModel.LEFT_LEG; p++) {
            assertFalse(skin.parts[p].visible, "the mesh draws the player");
        }
        assertEquals(-5, skin.parts[EmoteModel.RIGHT_ARM].v[0], 1e-4);
        RecordingCollector rec = new RecordingCollector();
        new EmoteMeshLayer(engine).submit(CustomGeometry.Pose.identity(), rec, st, null);
        assertEquals(1, rec.submissions().size());
        assertEquals(488 * 4, rec.submissions().get(0).vertices().size());
        engine.stop();
        for (int i = 0; i < 6; i++) {
            host.advance();
            engine.tick();
        }
        assertFalse(engine.ownsV2(st), "the clip blended out with the emote");
    }
}

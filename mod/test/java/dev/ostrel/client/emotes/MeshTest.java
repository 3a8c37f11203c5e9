package dev.ostrel.client.emotes;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.emotes.mesh.CMesh;
import dev.ostrel.client.emotes.mesh.CMeshText;
import dev.ostrel.client.emotes.mesh.MeshSkinner;
import dev.ostrel.client.emotes.mesh.PlayerMeshGenerator;
import dev.ostrel.client.emotes.mesh.SkinnedPlayerRenderer;
import dev.ostrel.client.emotes.rig.Rig;
import dev.ostrel.client.emotes.rig.RigPose;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class MeshTest {
    @ParameterizedTest
    @ValueSource(booleans = {false, true})
    void generatedMeshHasItsCountsAndBands(boolean slim) {
        CMesh m = PlayerMeshGenerator.generate(slim);
        assertEquals(slim ? "slim" : "wide", m.variant);
        assertEquals(1952, m.vertexCount);
        assertEquals(488, m.faceCount());
        List<Integer> sizes = new ArrayList<>();
        for (CMesh.Layer l : m.layers) {
            sizes.add(l.count());
        }
        assertEquals(List.of(240, 6, 42, 58, 58, 42, 42), sizes);
        for (int v = 0; v < m.vertexCount; v++) {
            float sum = 0;
            for (int s = 0; s < 4; s++) {
                sum += m.weights[v * 4 + s];
            }
            assertEquals(1f, sum, 1e-5, "vertex " + v);
        }
        float minX = Float.MAX_VALUE, maxX = -Float.MAX_VALUE;
        for (int v = 0; v < m.vertexCount; v++) {
            if (boundTo(m, v, Rig.RIGHT_ARM) || boundTo(m, v, Rig.LOW_RIGHT_ARM)) {
                minX = Math.min(minX, m.positions[v * 3]);
                maxX = Math.max(maxX, m.positions[v * 3]);
            }
        }
        assertEquals(slim ? 3.5f : 4.5f, maxX - minX, 1e-5, "arm width with its sleeve");
    }

    static boolean boundTo(CMesh m, int v, int bone) {
        for (int s = 0; s < 4; s++) {
            if (m.bones[v * 4 + s] == bone && m.weights[v * 4 + s] > 0) {
                return true;
            }
        }
        return false;
    }

    static float weightOf(CMesh m, int v, int bone) {
        for (int s = 0; s < 4; s++) {
            if (m.bones[v * 4 + s] == bone) {
                return m.weights[v * 4 + s];
            }
        }
        return 0;
    }

    @Test
    void jointAndHandWeights() {
        CMesh m = PlayerMeshGenerator.generate(false);
        CMesh.Layer base = m.layers.get(0);
        boolean sawJoint = false, sawAbove = false, sawTip = false;
        for (int f = base.first(); f < base.first() + base.count(); f++) {
            for (int k = 0; k < 4; k++) {
                int v = m.faces[f * 4 + k];
                float x = m.positions[v * 3], y = m.positions[v * 3 + 1];
                if (x < -4 && Math.abs(y - 18) < 1e-5) {
                    assertEquals(0.5f, weightOf(m, v, Rig.RIGHT_ARM), 1e-6);
                    assertEquals(0.5f, weightOf(m, v, Rig.LOW_RIGHT_ARM), 1e-6);
                    sawJoint = true;
                }
                if (x < -4 && Math.abs(y - 19.5f) < 1e-5) {
                    assertEquals(1f, weightOf(m, v, Rig.RIGHT_ARM), 1e-6);
                    sawAbove = true;
                }
                if (x < -4 && Math.abs(y - 12) < 1e-5) {
                    assertEquals(0.5f, weightOf(m, v, Rig.RIGHT_HAND), 1e-6);
                    assertEquals(0.5f, weightOf(m, v, Rig.LOW_RIGHT_ARM), 1e-6);
                    sawTip = true;
                }
            }
        }
        assertTrue(sawJoint && sawAbove && sawTip);
    }

    @Test
    void bentElbowMovesOnlyItsBandsVertices() {
        CMesh m = PlayerMeshGenerator.generate(false);
        MeshSkinner skinner = new MeshSkinner(m);
        RigPose pose = new RigPose();
        pose.rot[Rig.LOW_RIGHT_ARM * 3] = -1.2f;
        skinner.skin(pose);
        int moved = 0;
        for (int v = 0; v < m.vertexCount; v++) {
            boolean shifted = false;
            for (int k = 0; k < 3; k++) {
                shifted |= Math.abs(skinner.positions[v * 3 + k] - m.positions[v * 3 + k]) > 1e-5;
            }
            boolean onForearm = boundTo(m, v, Rig.LOW_RIGHT_ARM) || boundTo(m, v, Rig.RIGHT_HAND);
            float y = m.positions[v * 3 + 1];
            if (shifted) {
                moved++;
                assertTrue(onForearm, "vertex " + v + " moved without weight on the forearm");
                assertTrue(y < 19.5f + 1e-4, "only below the top of the elbow band");
            } else if (onForearm) {
                assertTrue(Math.abs(y - 18 - 1.5f) < 1e-3 || weightOf(m, v, Rig.RIGHT_ARM) == 1f,
                        "a forearm vertex stayed put at " + y);
            }
        }
        assertTrue(moved > 0);
    }

    @Test
    void validationFailures() {
        CMesh g = PlayerMeshGenerator.generate(false);
        List<CMesh.Layer> short1 = new ArrayList<>(g.layers.subList(0, 6));
        CMesh.MeshException e = assertThrows(CMesh.MeshException.class, () -> CMesh.of("wide", 64, 64, g.positions,
                g.normals, g.uvs, g.bones, g.weights, g.faces, short1));
        assertEquals("cmesh: layers cover 446 of 488 faces", e.getMessage());
        float[] w = g.weights.clone();
        w[0] = 0.7f;
        e = assertThrows(CMesh.MeshException.class, () -> CMesh.of("wide", 64, 64, g.positions, g.normals, g.uvs,
                g.bones, w, g.faces, g.layers));
        assertEquals("cmesh: weights on vertex 0 sum to 0.7", e.getMessage());
        e = assertThrows(CMesh.MeshException.class, () -> CMesh.of("tall", 64, 64, g.positions, g.normals, g.uvs,
                g.bones, g.weights, g.faces, g.layers));
        assertEquals("cmesh: variant must be wide or slim, got tall", e.getMessage());
        int[] b = g.bones.clone();
        b[1] = -1;
        float[] w2 = g.weights.clone();
        w2[1] = 0.5f;
        w2[0] = 0.5f;
        e = assertThrows(CMesh.MeshException.class, () -> CMesh.of("wide", 64, 64, g.positions, g.normals, g.uvs, b,
                w2, g.faces, g.layers));
        assertEquals("cmesh: weight on an unbound slot, vertex 0", e.getMessage());
    }

    @Test
    void layerMaskLeavesOutTheJacketButNeverTheBase() {
        SkinnedPlayerRenderer r = new SkinnedPlayerRenderer();
        RecordingCollector rec = new RecordingCollector();
        RigPose pose = new RigPose();
        int all = r.submit(CustomGeometry.Pose.identity(), rec, pose, "skin", false, 1, 2, CMesh.ALL_LAYERS, -1, null);
        int noJacket = r.submit(CustomGeometry.Pose.identity(), rec, pose, "skin", false, 1, 2,
                CMesh.ALL_LAYERS & ~CMesh.JACKET, -1, null);
        int none = r.submit(CustomGeometry.Pose.identity(), rec, pose, "skin", false, 1, 2, 0, -1, null);
        assertEquals(488, all);
        assertEquals(488 - 42, noJacket);
        assertEquals(240, none);
        assertEquals(3, rec.submissions().size());
        assertEquals("entity_translucent:skin", rec.submissions().get(0).renderType());
        RecordingCollector.Vertex v = rec.submissions().get(0).vertices().get(0);
        assertEquals(1, v.light());
        assertEquals(2, v.overlay());
        // The head's top cap: rig y 32 is stack y (24 - 32) / 16.
        assertEquals(-0.5f, v.y(), 1e-6);
        pose.visible[Rig.HEAD] = false;
        assertEquals(488 - 12, r.submit(CustomGeometry.Pose.identity(), rec, pose, "skin", false, 1, 2,
                CMesh.ALL_LAYERS, -1, null), "a hidden bone's faces are skipped");
    }

    @Test
    void textFormRoundTripsAndWritesCompactNumbers() throws Exception {
        assertEquals("0", CMeshText.number(0.0000004));
        assertEquals("1.5", CMeshText.number(1.5));
        assertEquals("-2", CMeshText.number(-2));
        assertEquals("0", CMeshText.number(-0.0000001));
        CMesh m = PlayerMeshGenerator.generate(true);
        String text = CMeshText.write(m);
        CMesh back = CMeshText.read(text, "slim.cmesh.json");
        assertEquals(m.vertexCount, back.vertexCount);
        assertArrayEquals(m.faces, back.faces);
        assertArrayEquals(m.bones, back.bones);
        for (int i = 0; i < m.positions.length; i++) {
            assertEquals(m.positions[i], back.positions[i], 1e-6);
        }
        CMesh.MeshException e = assertThrows(CMesh.MeshException.class,
                () -> CMeshText.read(text.replace("\"rig\": \"brunde\"", "\"rig\": \"other\""), "x"));
        assertEquals("x: rig \"other\", expected \"brunde\"", e.getMessage());
        e = assertThrows(CMesh.MeshException.class, () -> CMeshText.read("{\"format_version\": 1}", "x"));
        assertEquals("x: missing string rig", e.getMessage());
    }

    @Test
    void shippedMeshFilesMatchTheGenerator() throws Exception {
        for (boolean slim : new boolean[] {false, true}) {
            String res = "assets/brunde/emotes/mesh/player_" + (slim ? "slim" : "wide") + ".cmesh.json";
            try (var in = MeshTest.class.getClassLoader().getResourceAsStream(res)) {
                assertTrue(in != null, res);
                String text = new String(in.readAllBytes(), java.nio.charset.StandardCharsets.UTF_8);
                assertEquals(CMeshText.write(PlayerMeshGenerator.generate(slim)), text, res);
            }
        }
    }
}

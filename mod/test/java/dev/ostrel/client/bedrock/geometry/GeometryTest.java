package dev.ostrel.client.bedrock.geometry;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.bedrock.BedrockSamples;
import dev.ostrel.client.bedrock.RecordingCollector;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class GeometryTest {
    private static final float EPS = 1e-5f;

    /** One geometry "geometry.t" in "t.geo.json" with the given bones JSON. */
    static String geo(String description, String bones) {
        return "{\"format_version\":\"1.12.0\",\"minecraft:geometry\":[{\"description\":{\"identifier\":\"geometry.t\""
                + description + "},\"bones\":[" + bones + "]}]}";
    }

    static GeometryModel model(String description, String bones) {
        return GeometryModel.load(geo(description, bones), "t.geo.json");
    }

    private static void assertVertex(BakedMesh mesh, int vertex, float... expected) {
        float[] got = new float[8];
        mesh.vertex(vertex, got);
        assertArrayEquals(expected, got, EPS, "vertex " + vertex);
    }

    @Test
    void boxCubeBakesToHandCalculatedVerticesAndUvs() {
        // Origin (-2, 0, -1), size 4 x 6 x 2, uv (8, 4) on a 64 x 32 texture.
        BakedMesh mesh = model(",\"texture_width\":64,\"texture_height\":32",
                "{\"name\":\"b\",\"pivot\":[0,0,0],\"cubes\":[{\"origin\":[-2,0,-1],\"size\":[4,6,2],\"uv\":[8,4]}]}")
                .bone("b").mesh();
        assertEquals(6, mesh.quadCount());
        assertEquals(6, mesh.cubeQuadCount(0));
        // x -2..2, y 24-6 = 18 (top) .. 24 (feet), z -1..1. Up face: corners 5, 4, 0, 1; UV (10,4)-(14,6).
        float uS = 10 / 64f;
        float vS = 4 / 32f;
        float uE = 14 / 64f;
        float vE = 6 / 32f;
        assertVertex(mesh, 0, 2, 18, 1, uE, vS, 0, -1, 0);
        assertVertex(mesh, 1, -2, 18, 1, uS, vS, 0, -1, 0);
        assertVertex(mesh, 2, -2, 18, -1, uS, vE, 0, -1, 0);
        assertVertex(mesh, 3, 2, 18, -1, uE, vE, 0, -1, 0);
        // North face (quad 3): corners 1, 0, 3, 2; UV (10,6)-(14,12).
        assertVertex(mesh, 12, 2, 18, -1, 14 / 64f, 6 / 32f, 0, 0, -1);
        assertVertex(mesh, 14, -2, 24, -1, 10 / 64f, 12 / 32f, 0, 0, -1);
        // South face (quad 5): corners 4, 5, 6, 7; UV (u+2dz+dx, v+dz) = (16,6) to (20,12).
        assertVertex(mesh, 20, -2, 18, 1, 20 / 64f, 6 / 32f, 0, 0, 1);
    }

    @Test
    void rotatedCubeTurnsAboutItsPivotAndItsNormals() {
        // 90 degrees about Y about the pivot (0, 0, 0): file +Y rotation stays positive in model space.
        BakedMesh mesh = model("",
                "{\"name\":\"b\",\"cubes\":[{\"origin\":[0,0,0],\"size\":[2,2,2],\"pivot\":[0,0,0],\"rotation\":[0,90,0],"
                        + "\"uv\":[0,0]}]}").bone("b").mesh();
        // Up face vertex 0 is corner 5 = (2, 22, 2) before rotation; about (0, 24, 0) by +90 about Y:
        // x' = x cos + z sin = 2, z' = -x sin + z cos = -2.
        float[] v = new float[8];
        mesh.vertex(0, v);
        assertArrayEquals(new float[] {2, 22, -2}, new float[] {v[0], v[1], v[2]}, EPS);
        // The west face's normal (-1, 0, 0) turns to (0, 0, 1).
        mesh.vertex(8, v);
        assertArrayEquals(new float[] {0, 0, 1}, new float[] {v[5], v[6], v[7]}, EPS);
    }

    @Test
    void mirroredCubeSwapsEdgesReversesVerticesAndFlipsNormalX() {
        String cube = "{\"origin\":[0,0,0],\"size\":[4,2,2],\"uv\":[0,0]%s}";
        BakedMesh plain = model("", "{\"name\":\"b\",\"cubes\":[" + cube.formatted("") + "]}").bone("b").mesh();
        BakedMesh mirrored = model("", "{\"name\":\"b\",\"mirror\":true,\"cubes\":[" + cube.formatted("") + "]}")
                .bone("b").mesh();
        BakedMesh cubeOverride = model("",
                "{\"name\":\"b\",\"mirror\":true,\"cubes\":[" + cube.formatted(",\"mirror\":false") + "]}")
                .bone("b").mesh();
        float[] p = new float[8];
        float[] m = new float[8];
        for (int q = 0; q < 6; q++) {
            for (int k = 0; k < 4; k++) {
                plain.vertex(q * 4 + k, p);
                mirrored.vertex(q * 4 + (3 - k), m);
                assertEquals(4 - p[0], m[0], EPS, "x swapped");
                assertEquals(p[1], m[1], EPS);
                assertEquals(p[3], m[3], EPS, "uv kept with its corner");
                assertEquals(-p[5], m[5], EPS, "normal x negated");
            }
        }
        cubeOverride.vertex(0, m);
        plain.vertex(0, p);
        assertArrayEquals(p, m, EPS, "a cube's mirror false beats the bone's true");
    }

    @Test
    void boxUvPerFaceMapsInflateAndPolyMeshesFollowTheirRules() {
        BakedMesh box = model(",\"texture_width\":32,\"texture_height\":32",
                "{\"name\":\"b\",\"cubes\":[{\"origin\":[0,0,0],\"size\":[8,1,8],\"uv\":[0,0]}]}").bone("b").mesh();
        float[] v = new float[8];
        float minU = 1;
        float maxU = 0;
        float minV = 1;
        float maxV = 0;
        for (int k = 0; k < 4; k++) {
            box.vertex(k, v);
            minU = Math.min(minU, v[3]);
            maxU = Math.max(maxU, v[3]);
            minV = Math.min(minV, v[4]);
            maxV = Math.max(maxV, v[4]);
        }
        assertArrayEquals(new float[] {8 / 32f, 16 / 32f, 0, 8 / 32f}, new float[] {minU, maxU, minV, maxV}, EPS);

        BakedMesh north = model("", "{\"name\":\"b\",\"cubes\":[{\"origin\":[0,0,0],\"size\":[1,1,1],"
                + "\"uv\":{\"north\":{\"uv\":[0,0],\"uv_size\":[4,4]}}}]}").bone("b").mesh();
        assertEquals(1, north.quadCount());

        String inflated = "{\"name\":\"b\",\"inflate\":0.5,\"cubes\":[{\"origin\":[0,0,0],\"size\":[1,1,1]%s}]}";
        model("", inflated.formatted(",\"inflate\":0")).bone("b").mesh().vertex(1, v);
        assertEquals(0, v[0], EPS, "cube inflate 0 overrides the bone's 0.5");
        model("", inflated.formatted("")).bone("b").mesh().vertex(1, v);
        assertEquals(-0.5f, v[0], EPS, "without its own, the cube takes the bone's");

        GeometryModel hat = GeometryModel.load(BedrockSamples.read("lantern_hat.geo.json"), "lantern_hat.geo.json");
        BakedMesh tassel = hat.bone("tassel").mesh();
        assertEquals(2, tassel.quadCount());
        // Triangle (0, 1, 2) becomes corners 2, 1, 0, 0; normalized uv (0.25, 0.25) gives (0.25, 0.75).
        assertVertex(tassel, 0, -7, 24 - 28, 0, 0.75f, 0.5f, 0, 0, -1);
        assertVertex(tassel, 2, -6, 24 - 32, 0, 0.25f, 0.75f, 0, 0, -1);
        assertVertex(tassel, 3, -6, 24 - 32, 0, 0.25f, 0.75f, 0, 0, -1);
        // The sample's lantern cube lists six faces, one with a negative uv size (flipped).
        assertEquals(6, hat.bone("lantern").mesh().quadCount());
    }

    @Test
    void twoLevelRotatedChainGivesHandCalculatedTransformsAndLocators() {
        GeometryModel m = model("", "{\"name\":\"body\",\"pivot\":[0,12,0],\"rotation\":[0,90,0]},"
                + "{\"name\":\"arm\",\"parent\":\"body\",\"pivot\":[4,12,0],\"locators\":{\"hand\":[4,0,0]}}");
        m.bone("arm").pose().setRotation(90, 0, 0);
        m.updateTransforms();
        float[] out = new float[3];
        assertTrue(m.locatorPosition("hand", out));
        // Hand (4, 24, 0) in model space: about the arm pivot (4, 12, 0) by -90 about X gives (4, 12, -12);
        // about the body pivot (0, 12, 0) by +90 about Y gives (-12, 12, -4).
        assertArrayEquals(new float[] {-12, 12, -4}, out, EPS);
        m.bone("arm").pivotPosition(out);
        assertArrayEquals(new float[] {0, 12, -4}, out, EPS);
        assertFalse(m.bone("body").locatorPosition("hand", out));
        assertFalse(m.locatorPosition("nowhere", out));

        // Pose position is in file signs: +y moves up, that is towards smaller model y.
        m.resetPose();
        m.bone("body").pose().setPosition(0, 2, 0);
        m.bone("body").pose().setRotation(0, -90, 0);
        m.updateTransforms();
        m.locatorPosition("hand", out);
        assertArrayEquals(new float[] {4, 22, 0}, out, EPS);
    }

    @Test
    void boneOrderHiddenBranchesAndSampleModel() {
        GeometryModel hat = GeometryModel.load(BedrockSamples.read("lantern_hat.geo.json"), "lantern_hat.geo.json");
        List<String> order = hat.bones().stream().map(GeometryBone::name).collect(Collectors.toList());
        // "brim" is listed before its parent "hat" but comes after it.
        assertEquals(List.of("hat", "brim", "arm", "lantern", "glow", "tassel"), order);
        assertEquals(List.of("hat"), hat.roots().stream().map(GeometryBone::name).toList());
        assertArrayEquals(new float[] {0, 1.75f, 0}, hat.visibleBoundsOffset(), EPS);

        hat.bone("arm").setVisible(false);
        RecordingCollector rec = new RecordingCollector();
        new GeometryRenderer(hat).submit(CustomGeometry.Pose.identity(), rec, "entity_cutout", 100, 0, -1);
        int expected = (hat.bone("hat").mesh().vertexCount() + hat.bone("brim").mesh().vertexCount()
                + hat.bone("tassel").mesh().vertexCount());
        assertEquals(expected, rec.vertexCount(), "arm, lantern and glow draw nothing");
        assertFalse(hat.bone("lantern").effectivelyVisible());
        float[] out = new float[3];
        assertTrue(hat.locatorPosition("spark", out), "a hidden bone's locator still moves with it");
        assertEquals("geometry geometry.brunde.lantern_hat has no bone \"wing\" \u2014 known: hat, brim, arm, lantern, "
                + "glow, tassel", assertThrows(GeometryParseException.class, () -> hat.bone("wing")).getMessage());
    }

    @Test
    void rendererSubmitsGroupsOnceAndTheEmissivePassAtFullBright() {
        GeometryModel hat = GeometryModel.load(BedrockSamples.read("lantern_hat.geo.json"), "lantern_hat.geo.json");
        GeometryRenderer r = new GeometryRenderer(hat);
        // hat, brim -> group 0; arm, lantern, glow -> group 1; tassel -> group 2 (hidden below).
        r.setBoneGroups(new int[] {0, 0, 1, 1, 1, 2}, 3);
        assertEquals(3, r.groupCount());
        hat.bone("tassel").setVisible(false);
        RecordingCollector rec = new RecordingCollector();
        CustomGeometry.Pose pose = CustomGeometry.Pose.identity().translate(1, 0, 0);
        r.prepare();
        for (int g = 0; g < r.groupCount(); g++) {
            r.submitGroup(pose, rec, g, "type" + g, 42, 7, 0xFF00FF00);
        }
        r.submitEmissive(pose, rec, "eyes", 0xFFFFFFFF);
        assertEquals(List.of("type0", "type1", "eyes", "eyes"),
                rec.submissions().stream().map(RecordingCollector.Submission::renderType).toList(),
                "each non-empty group once, the empty group not at all, then the emissive pass");
        RecordingCollector.Vertex first = rec.submissions().get(0).vertices().get(0);
        assertEquals(42, first.light());
        assertEquals(7, first.overlay());
        assertEquals(0xFF00FF00, first.argb());
        for (RecordingCollector.Vertex v : rec.submissions().get(2).vertices()) {
            assertEquals(GeometryRenderer.FULL_BRIGHT, v.light());
            assertEquals(GeometryRenderer.NO_OVERLAY, v.overlay());
        }
        // Blocks (1/16) under the pose: the hat's first up-face vertex (4.25, 24-38.25, 4.25) / 16 + (1, 0, 0).
        RecordingCollector.Vertex hatTop = rec.submissions().get(0).vertices().get(0);
        assertEquals(4.25f / 16 + 1, hatTop.x(), EPS);
        assertEquals((24 - 38.25f) / 16, hatTop.y(), EPS);
        assertEquals("boneGroup has 2 entries for 6 bones",
                assertThrows(IllegalArgumentException.class, () -> r.setBoneGroups(new int[2], 1)).getMessage());

        GeometryRenderer single = new GeometryRenderer(hat);
        RecordingCollector one = new RecordingCollector();
        single.prepare();
        single.submitGroup(pose, one, 5, "any", 0, 0, -1);
        assertEquals(1, one.submissions().size(), "without groups any group number submits the one snapshot");
    }

    @Test
    void skinnedVerticesFollowTheirSkinBone() {
        GeometryModel m = model("", "{\"name\":\"a\",\"pivot\":[0,0,0],\"poly_mesh\":{\"positions\":[[0,0,0],[1,0,0],"
                + "[1,1,0],[0,1,0]],\"normals\":[[0,0,1]],\"uvs\":[[0,0]],\"polys\":[[[0,0,0],[1,0,0],[2,0,0],[3,0,0]]],"
                + "\"skin\":[null,\"b\",\"b\",\"\"]}},{\"name\":\"b\",\"pivot\":[0,0,0]}");
        GeometryBone a = m.bone("a");
        assertEquals(m.bone("b"), a.skinBones()[1], "vertex 1 takes position 2 of the reversed quad: bone b");
        m.bone("b").pose().setPosition(16, 0, 0);
        RecordingCollector rec = new RecordingCollector();
        new GeometryRenderer(m).submit(CustomGeometry.Pose.identity(), rec, "t", 0, 0, -1);
        List<RecordingCollector.Vertex> vs = rec.submissions().get(0).vertices();
        // Corners in order 3, 2, 1, 0: positions 3 and 0 stay on a, 2 and 1 move one block with b.
        assertEquals(0, vs.get(0).x(), EPS);
        assertEquals(1 / 16f + 1, vs.get(1).x(), EPS);
        assertEquals(1 / 16f + 1, vs.get(2).x(), EPS);
        assertEquals(0, vs.get(3).x(), EPS);
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiterString = " => ", quoteCharacter = '`', textBlock = """
            `{\"format_version\":\"1.8.0\",\"geometry.old\":{\"bones\":[]}}` => `t.geo.json: no "minecraft:geometry" array — format_version 1.8.0 is not the 1.12.0-style layout`
            `{\"geometry.old\":{}}` => `t.geo.json: no "minecraft:geometry" array (and no format_version either — is this a Blockbench Bedrock export?)`
            `[1]` => `t.geo.json: top level must be a JSON object`
            `{\"minecraft:geometry\":{}}` => `t.geo.json: "minecraft:geometry" must be an array`
            `{\"minecraft:geometry\":[]}` => `t.geo.json: minecraft:geometry is empty`
            `{\"minecraft:geometry\":[{}]}` => `t.geo.json: minecraft:geometry[0] has no "description" object`
            `{\"minecraft:geometry\":[{\"description\":{\"identifier\":\" \"}}]}` => `t.geo.json: minecraft:geometry[0]: description.identifier is missing`
            BONES[{\"name\":\"b\",\"cubes\":[{\"size\":[1,1,1]}]}] => `t.geo.json [geometry.t] bone "b" cube[0]: no "origin"`
            BONES[{\"name\":\"b\",\"cubes\":[{\"origin\":[0,0,0],\"size\":[1,1,1],\"rotation\":[0,1,0]}]}] => `t.geo.json [geometry.t] bone "b" cube[0]: has "rotation" but no "pivot"`
            BONES[{\"name\":\"b\",\"cubes\":[{\"origin\":[0,0,0],\"size\":[1,1,1],\"uv\":{\"top\":{\"uv\":[0,0]}}}]}] => `t.geo.json [geometry.t] bone "b" cube[0]: unknown face "top" in per-face uv (expected north/south/east/west/up/down)`
            BONES[{\"name\":\"b\",\"cubes\":[{\"origin\":[0,0,0],\"size\":[1,1,1],\"uv\":5}]}] => `t.geo.json [geometry.t] bone "b" cube[0]: "uv" must be [u,v] or a per-face object`
            BONES[{\"name\":\"b\",\"pivot\":[0,\"x\",0]}] => `t.geo.json [geometry.t] bone "b" pivot[1]: expected a number, got "x"`
            BONES[{\"name\":\"b\",\"pivot\":[0,0]}] => `t.geo.json [geometry.t] bone "b" pivot: expected 3 numbers, got 2`
            BONES[{\"name\":\"b\",\"locators\":[]}] => `t.geo.json [geometry.t] bone "b": "locators" must be an object`
            BONES[{\"pivot\":[0,0,0]}] => `t.geo.json [geometry.t]: bones[0] has no "name"`
            BONES[{\"name\":\"b\"},{\"name\":\"b\"}] => `t.geo.json [geometry.t]: duplicate bone "b"`
            BONES[{\"name\":\"b\",\"parent\":\"x\"}] => `t.geo.json [geometry.t]: bone "b" has parent "x", which does not exist`
            BONES[{\"name\":\"a\",\"parent\":\"b\"},{\"name\":\"b\",\"parent\":\"a\"}] => `t.geo.json [geometry.t]: bone parent cycle: a → b → a`
            BONES[{\"name\":\"p\",\"poly_mesh\":{\"positions\":[[0,0,0]],\"normals\":[[0,1,0]],\"uvs\":[[0,0]],\"polys\":[[[0,0,0],[0,0,0]]]}}] => `t.geo.json [geometry.t] bone "p" poly_mesh: polys[0] has 2 corners (only triangles and quads are supported)`
            BONES[{\"name\":\"p\",\"poly_mesh\":{\"positions\":[[0,0,0]],\"normals\":[[0,1,0]],\"uvs\":[[0,0]],\"polys\":[[[0,0,0],[0,1,0],[0,0,0]]]}}] => `t.geo.json [geometry.t] bone "p" poly_mesh: polys[0][1] normal index 1 out of range (0..0)`
            BONES[{\"name\":\"p\",\"poly_mesh\":{\"positions\":[[0,0,0]],\"normals\":[[0,1,0]],\"uvs\":[[0,0]],\"polys\":\"quad_list\"}}] => `t.geo.json [geometry.t] bone "p" poly_mesh: quad_list needs a multiple of 4 positions, got 1`
            BONES[{\"name\":\"p\",\"poly_mesh\":{\"positions\":[[0,0,0],[1,0,0],[1,1,0]],\"normals\":[[0,0,1]],\"uvs\":[[0,0],[1,0],[1,1]],\"polys\":\"tri_list\"}}] => `t.geo.json [geometry.t] bone "p" poly_mesh: tri_list needs one normal and one uv per position (3), got 1 normals and 3 uvs`
            BONES[{\"name\":\"p\",\"poly_mesh\":{\"positions\":[[0,0,0]],\"normals\":[[0,1,0]],\"polys\":\"tri_list\"}}] => `t.geo.json [geometry.t] bone "p" poly_mesh: no "uvs"`
            BONES[{\"name\":\"p\",\"poly_mesh\":{\"positions\":[[0,0,0]],\"normals\":[],\"uvs\":[],\"polys\":[],\"skin\":[]}}] => `t.geo.json [geometry.t] bone "p" poly_mesh: "skin" must list one bone name per position (1)`
            BONES[{\"name\":\"p\",\"poly_mesh\":{\"positions\":[[0,0,0],[0,0,0],[0,0,0]],\"normals\":[[0,1,0]],\"uvs\":[[0,0]],\"polys\":[[[0,0,0],[1,0,0],[2,0,0]]],\"skin\":[\"p\",null,\"ghost\"]}}] => `t.geo.json [geometry.t]: bone "p" skins a vertex to "ghost", which does not exist`
            DESC,\"texture_width\":4097 => `t.geo.json [geometry.t]: texture_width/height must be at most 4096, got 4097x16`
            DESC,\"texture_height\":0 => `t.geo.json [geometry.t]: texture_width/height must be positive, got 16x0`
            """)
    void refusalsNameFileGeometryAndElement(String input, String message) {
        String json;
        if (input.startsWith("BONES")) {
            json = geo("", input.substring(6, input.length() - 1));
        } else if (input.startsWith("DESC")) {
            json = geo(input.substring(4), "");
        } else {
            json = input;
        }
        GeometryParseException e = assertThrows(GeometryParseException.class,
                () -> GeometryModel.load(json, "t.geo.json"));
        assertEquals(message, e.getMessage());
    }

    @Test
    void limitsAndGeometrySelection() {
        String bones = IntStream.range(0, 1025).mapToObj(i -> "{\"name\":\"b" + i + "\"}")
                .collect(Collectors.joining(","));
        assertEquals("t.geo.json [geometry.t]: 1025 bones \u2014 the limit is 1024", assertThrows(
                GeometryParseException.class, () -> BedrockGeometryParser.parse(geo("", bones), "t.geo.json"))
                .getMessage());
        String cubes = IntStream.range(0, 1025).mapToObj(i -> "{\"origin\":[0,0,0],\"size\":[1,1,1]}")
                .collect(Collectors.joining(","));
        assertEquals("t.geo.json [geometry.t] bone \"b\": 1025 cubes \u2014 the limit is 1024", assertThrows(
                GeometryParseException.class,
                () -> BedrockGeometryParser.parse(geo("", "{\"name\":\"b\",\"cubes\":[" + cubes + "]}"), "t.geo.json"))
                .getMessage());
        assertEquals(4096, model(",\"texture_width\":4096", "").textureWidth());

        String two = "{\"format_version\":\"1.16.0\",\"minecraft:geometry\":[{\"description\":{\"identifier\":\"g.a\"}},"
                + "{\"description\":{\"identifier\":\"g.b\"},\"bones\":[{\"name\":\"x\"}]}]}";
        assertEquals(2, BedrockGeometryParser.parse(two, "two.json").size(), "1.16.0 reads like 1.12.0");
        assertEquals("x", GeometryModel.load(two, "two.json", "g.b").bones().get(0).name());
        assertEquals("two.json: expected exactly one geometry, found 2 \u2014 use parse(...) and pick by identifier",
                assertThrows(GeometryParseException.class, () -> GeometryModel.load(two, "two.json")).getMessage());
        assertEquals("two.json: no geometry \"g.c\" \u2014 known: g.a, g.b", assertThrows(GeometryParseException.class,
                () -> GeometryModel.load(two, "two.json", "g.c")).getMessage());
        assertEquals("?: no geometry \"g\" \u2014 known: ", assertThrows(GeometryParseException.class,
                () -> BedrockGeometryParser.byIdentifier(List.of(), "g")).getMessage());
        assertEquals("mesh data is not a whole number of quads: 8",
                assertThrows(GeometryParseException.class, () -> new BakedMesh(new float[8], null, new int[0]))
                        .getMessage());
    }
}

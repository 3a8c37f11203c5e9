package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.client.platform.CustomGeometry;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;

/** How the render binding reads the mod's render type names and places a player's model space. */
class RenderSubmissionShapesTest {
    @Test
    void theTextureIsReadOutOfEachFormTheModWritesRenderTypesIn() {
        List<String[]> cases = List.of(
                new String[] {"entity_cutout(brunde:textures/a.png)", "brunde:textures/a.png"},
                new String[] {"eyes(brunde:glow/b.png)", "brunde:glow/b.png"},
                new String[] {"entity_translucent:minecraft:skins/c", "minecraft:skins/c"},
                new String[] {"entity_cutout:brunde:emotes/props/v2_sample_cube/texture.png",
                        "brunde:emotes/props/v2_sample_cube/texture.png"},
                // a kind alone, an empty texture and a bare id name no texture to draw with
                new String[] {"entity_solid", null},
                new String[] {"entity_cutout()", null},
                new String[] {"brunde:textures/a.png", null},
                new String[] {"", null},
                new String[] {null, null});
        for (String[] c : cases) {
            assertEquals(c[1], FabricRenderSubmission.texture(c[0]), "render type " + c[0]);
        }
    }

    private static float[] at(CustomGeometry.Pose p, float x, float y, float z) {
        float[] out = new float[3];
        p.transformPosition(x, y, z, out);
        return out;
    }

    private static void near(float[] expected, float[] actual) {
        for (int i = 0; i < 3; i++) {
            assertEquals(expected[i], actual[i], 1e-4, Arrays.toString(actual));
        }
    }

    @Test
    void aPlayersModelSpaceStandsOverItsFeetAndTurnsWithItsBody() {
        float lift = 1.501f * 0.9375f;
        // Facing south (yaw 0): the model's y runs down, its -z (the face's side) points south and its x (the
        // body's left) east.
        CustomGeometry.Pose south = FabricRenderSubmission.modelSpace(1, 2, 3, 0);
        near(new float[] {1, 2 + lift, 3}, at(south, 0, 0, 0));
        near(new float[] {1, 2 + lift - 0.9375f, 3}, at(south, 0, 1, 0));
        near(new float[] {1, 2 + lift, 3 + 0.9375f}, at(south, 0, 0, -1));
        near(new float[] {1 + 0.9375f, 2 + lift, 3}, at(south, 1, 0, 0));
        // Facing west (yaw 90): the face's side points west, the body's left south.
        CustomGeometry.Pose west = FabricRenderSubmission.modelSpace(0, 0, 0, 90);
        near(new float[] {-0.9375f, lift, 0}, at(west, 0, 0, -1));
        near(new float[] {0, lift, 0.9375f}, at(west, 1, 0, 0));
        float[] up = new float[3];
        west.transformNormal(0, -1, 0, up);
        assertArrayEquals(new float[] {0, 1, 0}, new float[] {Math.round(up[0]), Math.round(up[1]), Math.round(up[2])},
                "a normal pointing up the model (its -y) points up in the world");
    }
}

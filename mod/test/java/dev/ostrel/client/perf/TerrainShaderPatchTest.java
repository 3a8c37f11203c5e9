package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.perf.OstrelTerrainShaderPatch.Type;
import dev.ostrel.testing.TestPlatform;
import java.util.Optional;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The multi-draw shader derived from terrain shaders of the game's shape. */
class TerrainShaderPatchTest {
    static final String VERTEX = """
            #version 330

            #moj_import <minecraft:fog.glsl>
            #moj_import <minecraft:dynamictransforms.glsl>
            #moj_import <minecraft:projection.glsl>
            #moj_import <minecraft:sample_lightmap.glsl>

            in vec3 Position;
            in vec4 Color;
            in vec2 UV0;
            in ivec2 UV2;

            uniform sampler2D Sampler2;

            layout(std140) uniform ChunkSection {
                mat4 ModelViewMat;
                float ChunkVisibility;
                ivec2 TextureSize;
                ivec3 ChunkPosition;
            };

            out float sphericalVertexDistance;
            out float cylindricalVertexDistance;
            out vec4 vertexColor;
            out vec2 texCoord0;

            void main() {
                vec3 pos = Position + (ChunkPosition - CameraBlockPos) + CameraOffset;
                gl_Position = ProjMat * ModelViewMat * vec4(pos, 1.0);

                sphericalVertexDistance = fog_spherical_distance(pos);
                cylindricalVertexDistance = fog_cylindrical_distance(pos);
                vertexColor = Color * minecraft_sample_lightmap(Sampler2, UV2);
                texCoord0 = UV0;
            }
            """;

    static final String FRAGMENT = """
            #version 330

            #moj_import <minecraft:fog.glsl>

            uniform sampler2D Sampler0;

            in float sphericalVertexDistance;
            in float cylindricalVertexDistance;
            in vec4 vertexColor;
            in vec2 texCoord0;

            out vec4 fragColor;

            void main() {
                vec4 color = texture(Sampler0, texCoord0) * vertexColor;
            #ifdef ALPHA_CUTOUT
                if (color.a < ALPHA_CUTOUT) {
                    discard;
                }
            #endif
                color = mix(FogColor * vec4(1, 1, 1, color.a), color, ChunkVisibility);
                fragColor = apply_fog(color, sphericalVertexDistance, cylindricalVertexDistance, FogEnvironmentalStart, FogEnvironmentalEnd, FogRenderDistanceStart, FogRenderDistanceEnd, FogColor);
            }
            """;

    private TestPlatform platform;

    @AfterEach
    void close() {
        OstrelTerrainShaderPatch.forget();
        if (platform != null) {
            platform.close();
        }
    }

    @Test
    void theVertexShaderReadsOriginAndFadeFromTheSectionTable() {
        String out = OstrelTerrainShaderPatch.patch(Type.VERTEX, VERTEX).orElseThrow();
        assertTrue(out.startsWith("""
                #version 330
                #extension GL_ARB_shader_draw_parameters : require
                #define OSTREL_DRAW_ID gl_DrawIDARB

                #moj_import <minecraft:fog.glsl>
                """), out);
        assertTrue(out.contains("""
                out vec2 texCoord0;

                uniform isamplerBuffer OstrelSections;
                out float ostrelChunkVisibility;

                void main() {
                    ivec4 ostrelSection = texelFetch(OstrelSections, OSTREL_DRAW_ID);
                    vec3 pos = Position + (ostrelSection.xyz - CameraBlockPos) + CameraOffset;
                    gl_Position"""), out);
        assertTrue(out.contains("""
                    texCoord0 = UV0;
                    ostrelChunkVisibility = intBitsToFloat(ostrelSection.w);
                }"""), out);
        assertFalse(out.contains("ChunkPosition - CameraBlockPos"));
    }

    @Test
    void theFragmentShaderFadesWithThePerDrawVisibility() {
        String out = OstrelTerrainShaderPatch.patch(Type.FRAGMENT, FRAGMENT).orElseThrow();
        assertTrue(out.contains("in float ostrelChunkVisibility;\n\nout vec4 fragColor;"), out);
        assertTrue(out.contains("color = mix(FogColor * vec4(1, 1, 1, color.a), color, ostrelChunkVisibility);"));
        assertFalse(out.contains("color, ChunkVisibility)"));
    }

    @Test
    void windowsLineEndingsAreKept() {
        String out = OstrelTerrainShaderPatch.patch(Type.VERTEX, VERTEX.replace("\n", "\r\n")).orElseThrow();
        assertTrue(out.contains("#define OSTREL_DRAW_ID gl_DrawIDARB\r\n"));
        assertFalse(out.replace("\r\n", "").contains("\n"), "no bare line feed slips in");
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', textBlock = """
            no version line        | VERTEX   | #version 330\\n      | // shader\\n
            position line missing  | VERTEX   | vec3 pos = Position + (ChunkPosition - CameraBlockPos) + CameraOffset; | vec3 pos = Position;
            position line twice    | VERTEX   | texCoord0 = UV0;      | vec3 pos = Position + (ChunkPosition - CameraBlockPos) + CameraOffset;\\n    texCoord0 = UV0;
            no fragColor           | FRAGMENT | out vec4 fragColor;   | out vec4 outColor;
            fade line twice        | FRAGMENT | fragColor = apply_fog | color = mix(FogColor * vec4(1, 1, 1, color.a), color, ChunkVisibility);\\n    fragColor = apply_fog
            """)
    void aShaderOfAnotherShapeIsNotPatched(String name, Type type, String anchor, String replacement) {
        String base = type == Type.VERTEX ? VERTEX : FRAGMENT;
        String changed = base.replace(anchor.replace("\\n", "\n"), replacement.replace("\\n", "\n"));
        assertFalse(changed.equals(base), "the case changes the sample");
        assertEquals(Optional.empty(), OstrelTerrainShaderPatch.patch(type, changed));
    }

    @Test
    void aMismatchWarnsOnceAndTheServedIdFallsThroughToTheGame() {
        platform = TestPlatform.install();
        String broken = VERTEX.replace("texCoord0 = UV0;", "texCoord0 = UV0 * 1.0;");
        assertFalse(OstrelTerrainShaderPatch.available((t, id) -> t == Type.VERTEX ? broken : FRAGMENT));
        assertFalse(OstrelTerrainShaderPatch.available((t, id) -> VERTEX));
        assertEquals(1, platform.count("Ostrel: terrain multi-draw off — minecraft:core/terrain does not match"));
        OstrelTerrainShaderPatch.forget();
        assertTrue(OstrelTerrainShaderPatch.available((t, id) -> t == Type.VERTEX ? VERTEX : FRAGMENT));
        assertEquals(Optional.empty(), OstrelTerrainShaderPatch.serve("minecraft:core/terrain", Type.VERTEX, (t, id) -> VERTEX));
        assertTrue(OstrelTerrainShaderPatch.serve("brunde:core/terrain_md", Type.VERTEX, (t, id) -> VERTEX).isPresent());
    }
}

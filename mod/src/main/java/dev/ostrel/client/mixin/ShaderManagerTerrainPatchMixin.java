package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.OstrelTerrainShaderPatch;
import java.util.Optional;
import java.util.function.BiFunction;

/** Serves the derived multi-draw terrain shader source. */
public final class ShaderManagerTerrainPatchMixin {
    private ShaderManagerTerrainPatchMixin() {}

    public static Optional<String> ostrel$getShader(String shaderId, OstrelTerrainShaderPatch.Type type,
                                                    BiFunction<OstrelTerrainShaderPatch.Type, String, String> source) {
        return OstrelTerrainShaderPatch.serve(shaderId, type, source);
    }
}

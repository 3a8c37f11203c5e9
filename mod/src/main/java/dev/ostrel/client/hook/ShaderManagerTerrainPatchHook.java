package dev.ostrel.client.hook;

import dev.ostrel.client.perf.OstrelTerrainShaderPatch;
import java.util.Optional;
import java.util.function.BiFunction;

/** Serves the derived multi-draw terrain shader source. */
public final class ShaderManagerTerrainPatchHook {
    private ShaderManagerTerrainPatchHook() {}

    public static Optional<String> getShader(String shaderId, OstrelTerrainShaderPatch.Type type,
                                                    BiFunction<OstrelTerrainShaderPatch.Type, String, String> source) {
        return OstrelTerrainShaderPatch.serve(shaderId, type, source);
    }
}

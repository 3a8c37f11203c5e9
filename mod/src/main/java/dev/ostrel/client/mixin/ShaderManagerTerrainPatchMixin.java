package dev.ostrel.client.mixin;

import dev.ostrel.client.perf.OstrelTerrainShaderPatch;
import java.util.Optional;

/** Serves the derived multi-draw terrain shader source. */
public final class ShaderManagerTerrainPatchMixin {
    private ShaderManagerTerrainPatchMixin() {}

    public static Optional<Object> ostrel$getShader(Object shaderId) {
        return OstrelTerrainShaderPatch.serve(shaderId);
    }
}

package dev.ostrel.client.perf;

import java.util.Optional;

/** Serves the derived multi-draw terrain shader. */
public final class OstrelTerrainShaderPatch {
    private OstrelTerrainShaderPatch() {}

    public static Optional<Object> serve(Object shaderId) {
        return Optional.empty();
    }
}

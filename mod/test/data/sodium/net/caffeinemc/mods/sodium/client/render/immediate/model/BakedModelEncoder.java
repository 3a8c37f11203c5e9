package net.caffeinemc.mods.sodium.client.render.immediate.model;

import net.caffeinemc.mods.sodium.api.vertex.buffer.VertexBufferWriter;

/** Sodium's baked-quad encoder: records each quad with its pose and instance on the writer. */
public final class BakedModelEncoder {
    private BakedModelEncoder() {}

    public static void writeQuadVertices(VertexBufferWriter writer, Object pose, Object quad, Object instance) {
        writer.quads.add(new Object[] {pose, quad, instance});
    }
}

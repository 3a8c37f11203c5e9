package net.caffeinemc.mods.sodium.api.vertex.buffer;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** Sodium's vertex writer as far as the entity fast path uses it: the quads written, in order. */
public final class VertexBufferWriter {
    /** Consumers Sodium has no writer for. */
    public static final List<Object> WITHOUT_WRITER = new CopyOnWriteArrayList<>();
    public final Object consumer;
    public final List<Object[]> quads = new CopyOnWriteArrayList<>();

    private VertexBufferWriter(Object consumer) {
        this.consumer = consumer;
    }

    private static final java.util.Map<Object, VertexBufferWriter> WRITERS = new java.util.IdentityHashMap<>();

    public static synchronized VertexBufferWriter tryOf(Object consumer) {
        return WITHOUT_WRITER.contains(consumer) ? null : WRITERS.computeIfAbsent(consumer, VertexBufferWriter::new);
    }
}

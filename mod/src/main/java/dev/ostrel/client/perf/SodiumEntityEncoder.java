package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import java.lang.reflect.Method;
import java.util.Optional;

/**
 * Writes entity-format baked quads through Sodium's vertex encoder. Sodium's entry points are looked up
 * by name at first use; any failure switches the fast path off for the rest of the game and the game
 * writes its quads itself.
 */
public final class SodiumEntityEncoder {
    /** Sodium's writer, encoder and sprite marker. */
    public interface Sodium {
        /** Sodium's writer over the consumer, or null when it has none. */
        Object writerFor(Object consumer) throws ReflectiveOperationException;

        void writeQuad(Object writer, Object pose, Object quad, Object quadInstance) throws ReflectiveOperationException;

        void markSpriteActive(Object sprite) throws ReflectiveOperationException;
    }

    /** Finds Sodium's entry points. */
    public interface Resolver {
        Sodium resolve() throws ReflectiveOperationException;
    }

    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** The instance the game's hook uses, reaching Sodium by name. */
    public static final SodiumEntityEncoder SHARED = new SodiumEntityEncoder(SodiumEntityEncoder::byName);

    private final Resolver resolver;
    private Sodium sodium;
    private volatile boolean off;

    public SodiumEntityEncoder(Resolver resolver) {
        this.resolver = resolver;
    }

    /**
     * Writes the quad with the pose through Sodium; true when written (the game's write is then skipped).
     * {@code sprite} is the quad material's sprite, or null.
     */
    public boolean write(Object consumer, Object pose, Object quad, Object quadInstance, Object sprite) {
        if (off) {
            return false;
        }
        if (sodium == null) {
            try {
                sodium = resolver.resolve();
            } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
                return fail("resolve failed", e);
            }
        }
        try {
            Object writer = sodium.writerFor(consumer);
            if (writer == null) {
                return false;
            }
            sodium.writeQuad(writer, pose, quad, quadInstance);
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            return fail("write failed", e);
        }
        if (sprite != null) {
            try {
                sodium.markSpriteActive(sprite);
            } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
                // the quad is already written: writing it again through the game would draw it twice
                fail("markSpriteActive failed", e);
            }
        }
        return true;
    }

    public boolean off() {
        return off;
    }

    private boolean fail(String step, Throwable cause) {
        off = true;
        LOG.warn("Ostrel: Sodium entity fast path off ({})", step + ": " + cause);
        return false;
    }

    static Sodium byName() throws ReflectiveOperationException {
        Method tryOf = method(Class.forName("net.caffeinemc.mods.sodium.api.vertex.buffer.VertexBufferWriter"), "tryOf", 1);
        Method encode = method(Class.forName("net.caffeinemc.mods.sodium.client.render.immediate.model.BakedModelEncoder"),
                "writeQuadVertices", 4);
        Class<?> spriteUtil = Class.forName("net.caffeinemc.mods.sodium.api.texture.SpriteUtil");
        Object instance = spriteUtil.getField("INSTANCE").get(null);
        Method mark = method(spriteUtil, "markSpriteActive", 1);
        return new Sodium() {
            @Override
            public Object writerFor(Object consumer) throws ReflectiveOperationException {
                Object w = tryOf.invoke(null, consumer);
                return w instanceof Optional<?> o ? o.orElse(null) : w;
            }

            @Override
            public void writeQuad(Object writer, Object pose, Object quad, Object quadInstance) throws ReflectiveOperationException {
                encode.invoke(null, writer, pose, quad, quadInstance);
            }

            @Override
            public void markSpriteActive(Object sprite) throws ReflectiveOperationException {
                mark.invoke(instance, sprite);
            }
        };
    }

    private static Method method(Class<?> type, String name, int params) throws NoSuchMethodException {
        for (Method m : type.getMethods()) {
            if (m.getName().equals(name) && m.getParameterCount() == params) {
                return m;
            }
        }
        throw new NoSuchMethodException(type.getName() + "." + name);
    }
}

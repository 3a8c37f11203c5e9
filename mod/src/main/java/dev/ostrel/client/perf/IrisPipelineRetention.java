package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.Optional;

/**
 * Keeps Iris's compiled shader pipelines across a dimension change: a pipeline destruction called from
 * Iris's dimension-change reset, with a shader pack in use, only retires the current pipeline (the
 * manager's current pipeline set to none, its Sodium shader-reload counter raised), so the pipelines of
 * the dimensions already visited stay available. Iris is reached by name; any failure turns retention
 * off for the rest of the game and Iris destroys as stock.
 */
public final class IrisPipelineRetention {
    static final String RESET_METHOD_SUFFIX = "iris$resetPipeline";
    static final int STACK_DEPTH = 16;

    /** Iris's answers the retention reads. */
    public interface Iris {
        /** The current shader pack, or null when none is in use. */
        Object currentPack() throws ReflectiveOperationException;

        Object currentDimension() throws ReflectiveOperationException;

        Object lastDimension() throws ReflectiveOperationException;
    }

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final StackWalker WALKER = StackWalker.getInstance();

    private enum State { UNRESOLVED, RESOLVED, OFF }

    private final Iris iris;
    private State state = State.UNRESOLVED;
    private Field pipeline;
    private Field counter;

    public IrisPipelineRetention(Iris iris) {
        this.iris = iris;
    }

    /** The instance the game's hook uses, reaching Iris through its main class by name. */
    public static final IrisPipelineRetention SHARED = new IrisPipelineRetention(new ByName());

    /** Whether the destruction must be skipped; called at the start of Iris's pipeline destruction. */
    public boolean retireForDimensionChange(Object manager) {
        if (state == State.OFF || manager == null || !calledFromReset()) {
            return false;
        }
        try {
            if (state == State.UNRESOLVED) {
                pipeline = field(manager.getClass(), "pipeline");
                counter = field(manager.getClass(), "versionCounterForSodiumShaderReload");
                state = State.RESOLVED;
            }
            if (unwrap(iris.currentPack()) == null) {
                return false;
            }
            pipeline.set(manager, null);
            counter.setInt(manager, counter.getInt(manager) + 1);
            LOG.info("Ostrel: retaining Iris pipelines across dimension change ({} -> {})",
                    unwrap(iris.lastDimension()), unwrap(iris.currentDimension()));
            return true;
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            state = State.OFF;
            LOG.warn("Ostrel: Iris pipeline retention off, dimension changes recompile as stock ({})", e.toString());
            return false;
        }
    }

    /** Whether a failure turned retention off for this game. */
    public boolean off() {
        return state == State.OFF;
    }

    static boolean calledFromReset() {
        return WALKER.walk(frames -> frames.limit(STACK_DEPTH)
                .anyMatch(f -> f.getMethodName().endsWith(RESET_METHOD_SUFFIX)));
    }

    private static Object unwrap(Object o) {
        return o instanceof Optional<?> opt ? opt.orElse(null) : o;
    }

    private static Field field(Class<?> type, String name) throws NoSuchFieldException {
        for (Class<?> c = type; c != null; c = c.getSuperclass()) {
            try {
                Field f = c.getDeclaredField(name);
                f.setAccessible(true);
                return f;
            } catch (NoSuchFieldException ignored) {
                // look in the superclass
            }
        }
        throw new NoSuchFieldException(type.getName() + "." + name);
    }

    /** Iris's static entry points on its main class, looked up at first use. */
    static final class ByName implements Iris {
        private static final String IRIS = "net.irisshaders.iris.Iris";
        private Method pack;
        private Method dimension;
        private Field last;

        private void resolve() throws ReflectiveOperationException {
            if (pack == null) {
                Class<?> c = Class.forName(IRIS);
                dimension = c.getMethod("getCurrentDimension");
                last = field(c, "lastDimension");
                pack = c.getMethod("getCurrentPack");
            }
        }

        @Override
        public Object currentPack() throws ReflectiveOperationException {
            resolve();
            return pack.invoke(null);
        }

        @Override
        public Object currentDimension() throws ReflectiveOperationException {
            resolve();
            return dimension.invoke(null);
        }

        @Override
        public Object lastDimension() throws ReflectiveOperationException {
            resolve();
            return last.get(null);
        }
    }
}

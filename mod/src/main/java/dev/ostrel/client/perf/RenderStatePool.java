package dev.ostrel.client.perf;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import java.util.function.Supplier;

/** Reuses entity render states across frames while the pool switch is on. */
public final class RenderStatePool {
    private RenderStatePool() {}

    private static final ThreadLocal<Boolean> ARMED = ThreadLocal.withInitial(() -> false);
    private static final Deque<Object> FREE = new ArrayDeque<>();
    private static final List<Object> IN_USE = new ArrayList<>();

    /** A render state from the pool when armed on this thread, else a fresh one. */
    @SuppressWarnings("unchecked")
    public static synchronized <T> T take(Class<T> type, Supplier<T> allocate) {
        if (PerfTweaks.renderStatePool() && ARMED.get()) {
            for (var it = FREE.iterator(); it.hasNext(); ) {
                Object o = it.next();
                if (type.isInstance(o)) {
                    it.remove();
                    IN_USE.add(o);
                    return (T) o;
                }
            }
            T made = allocate.get();
            IN_USE.add(made);
            return made;
        }
        return allocate.get();
    }

    public static void arm() {
        ARMED.set(true);
    }

    public static void disarm() {
        ARMED.set(false);
    }

    /** Hands the frame's states back to the pool. */
    public static synchronized void releaseFrame() {
        FREE.addAll(IN_USE);
        IN_USE.clear();
    }
}

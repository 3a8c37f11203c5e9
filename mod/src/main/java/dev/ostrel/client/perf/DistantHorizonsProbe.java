package dev.ostrel.client.perf;

import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.Optional;

/**
 * Level-of-detail tree and buffer counters of the Distant Horizons mod, sampled each client tick of a
 * benchmark. The mod's internals are reached through a {@link Source}; the game's source reads them by
 * name at first use, and a failure to resolve leaves the probe off with the reason.
 */
public final class DistantHorizonsProbe {
    /** One loaded level's figures; {@code vboCount} is −1 when walking its buffers failed. */
    public record Level(long visible, long culled, long shadowVisible, long shadowCulled, long vboCount, long nodes,
                        long leafNodes, long missingGeneration, long queuedGeneration, long diameter) {}

    /** What the probe reads of the mod. */
    public interface Source {
        /** Resolves the mod's entry points once; throws when they cannot be found. */
        void resolve() throws Exception;

        /**
         * The figures of the current world's loaded levels that have a buffer handler and a quad tree, or
         * empty when there is no current world.
         */
        Optional<List<Level>> levels() throws Exception;

        /** How many levels the current world has loaded, those without a buffer handler included. */
        long loadedLevelCount() throws Exception;
    }

    /** Count, sum, minimum and maximum of one figure; average, minimum and maximum read 0 while empty. */
    public static final class Series {
        private long count;
        private double sum;
        private double min;
        private double max;

        void add(double v) {
            if (count == 0 || v < min) {
                min = v;
            }
            if (count == 0 || v > max) {
                max = v;
            }
            count++;
            sum += v;
        }

        public double avg() {
            return count == 0 ? 0 : sum / count;
        }

        public double min() {
            return count == 0 ? 0 : min;
        }

        public double max() {
            return count == 0 ? 0 : max;
        }
    }

    private final Optional<String> version;
    private final Source source;
    private boolean resolved;
    private String unavailableReason = "";
    private long samples;
    private long sampleErrors;
    private long vboWalkTears;
    private long warmupSamples;
    private long levels;
    private long diameter;
    private long missingLast;
    private long queuedLast;
    private long warmupMissingFirst = -1;
    public final Series nodes = new Series();
    public final Series leafNodes = new Series();
    public final Series visible = new Series();
    public final Series culled = new Series();
    public final Series shadowVisible = new Series();
    public final Series shadowCulled = new Series();
    public final Series missing = new Series();
    public final Series queued = new Series();
    public final Series vbos = new Series();

    /** {@code version} is the mod's display version, empty when the mod is not loaded. */
    public DistantHorizonsProbe(Optional<String> version, Source source) {
        this.version = version;
        this.source = source;
    }

    public boolean present() {
        return version.isPresent();
    }

    public String version() {
        return version.orElse("");
    }

    public String unavailableReason() {
        return unavailableReason;
    }

    /** One sample: into the series while measuring, as a warm-up sample otherwise. */
    public void sample(boolean measuring) {
        if (!present() || (!resolved && !unavailableReason.isEmpty())) {
            return;
        }
        try {
            if (!resolved) {
                try {
                    source.resolve();
                    resolved = true;
                } catch (Exception | LinkageError e) {
                    unavailableReason = e.getClass().getSimpleName()
                            + (e.getMessage() == null ? "" : ": " + e.getMessage());
                    return;
                }
            }
            Optional<List<Level>> world = source.levels();
            if (world.isEmpty()) {
                return;
            }
            long vis = 0, cul = 0, sVis = 0, sCul = 0, vbo = 0, nd = 0, leaf = 0, miss = 0, que = 0, diam = 0;
            boolean tear = false;
            for (Level l : world.get()) {
                vis += l.visible();
                cul += l.culled();
                sVis += l.shadowVisible();
                sCul += l.shadowCulled();
                if (l.vboCount() < 0) {
                    tear = true;
                } else {
                    vbo += l.vboCount();
                }
                nd += l.nodes();
                leaf += l.leafNodes();
                miss += l.missingGeneration();
                que += l.queuedGeneration();
                diam += l.diameter();
            }
            missingLast = miss;
            queuedLast = que;
            if (measuring) {
                samples++;
                levels = source.loadedLevelCount();
                diameter = diam;
                nodes.add(nd);
                leafNodes.add(leaf);
                visible.add(vis);
                culled.add(cul);
                shadowVisible.add(sVis);
                shadowCulled.add(sCul);
                missing.add(miss);
                queued.add(que);
                if (tear) {
                    vboWalkTears++;
                } else {
                    vbos.add(vbo);
                }
            } else {
                if (warmupSamples == 0) {
                    warmupMissingFirst = miss;
                }
                warmupSamples++;
            }
        } catch (Exception | LinkageError e) {
            sampleErrors++;
        }
    }

    public long samples() { return samples; }
    public long sampleErrors() { return sampleErrors; }
    public long vboWalkTears() { return vboWalkTears; }
    public long warmupSamples() { return warmupSamples; }
    public long levels() { return levels; }
    public long diameter() { return diameter; }
    public long missingLast() { return missingLast; }
    public long queuedLast() { return queuedLast; }
    public long warmupMissingFirst() { return warmupMissingFirst; }

    /** The game's source: the mod's shared API, levels, buffer handlers and quad trees read by name. */
    public static Source byName(ClassLoader classes) {
        return new Source() {
            private Method world;

            @Override
            public void resolve() throws Exception {
                world = Class.forName("com.seibel.distanthorizons.core.api.internal.SharedApi", false, classes)
                        .getMethod("getAbstractDhWorld");
            }

            @Override
            public Optional<List<Level>> levels() throws Exception {
                Object w = world.invoke(null);
                if (w == null) {
                    return Optional.empty();
                }
                List<Level> out = new ArrayList<>();
                Object all = member(w, "getAllLoadedLevels");
                for (Object level : all instanceof Iterable<?> it ? it : List.of()) {
                    Object handler = member(level, "getRenderBufferHandler");
                    Object tree = handler == null ? null : member(handler, "lodQuadTree");
                    if (tree == null) {
                        continue;
                    }
                    long vbo;
                    try {
                        Object buffers = member(handler, "getColumnRenderBuffers");
                        int n = ((Number) call(buffers, "size")).intValue();
                        vbo = 0;
                        for (int i = 0; i < n; i++) {
                            Object b = buffers.getClass().getMethod("get", int.class).invoke(buffers, i);
                            vbo += number(member(b, "vboBufferCount"));
                        }
                    } catch (Exception e) {
                        vbo = -1;
                    }
                    out.add(new Level(number(member(handler, "visibleBufferCount")),
                            number(member(handler, "culledBufferCount")),
                            number(member(handler, "shadowVisibleBufferCount")),
                            number(member(handler, "shadowCulledBufferCount")), vbo,
                            number(member(tree, "nodeCount")), number(member(tree, "leafNodeCount")),
                            size(member(tree, "missingGenerationPosSet")), size(member(tree, "queuedGenerationPosSet")),
                            number(member(tree, "blockRenderDistanceDiameter"))));
                }
                return Optional.of(out);
            }

            @Override
            public long loadedLevelCount() throws Exception {
                Object w = world.invoke(null);
                return w == null ? 0 : number(member(w, "getLoadedLevelCount"));
            }
        };
    }

    private static Object call(Object o, String name) throws Exception {
        return o.getClass().getMethod(name).invoke(o);
    }

    /** A no-argument method of that name, else a field of that name anywhere in the class hierarchy. */
    static Object member(Object o, String name) throws Exception {
        for (Class<?> c = o.getClass(); c != null; c = c.getSuperclass()) {
            for (Method m : c.getDeclaredMethods()) {
                if (m.getName().equals(name) && m.getParameterCount() == 0) {
                    m.setAccessible(true);
                    return m.invoke(o);
                }
            }
            for (Field f : c.getDeclaredFields()) {
                if (f.getName().equals(name)) {
                    f.setAccessible(true);
                    return f.get(o);
                }
            }
        }
        throw new NoSuchFieldException(o.getClass().getName() + "." + name);
    }

    private static long number(Object v) {
        if (v instanceof Number n) {
            return n.longValue();
        }
        throw new IllegalStateException("not a number: " + v);
    }

    private static long size(Object v) {
        if (v instanceof Collection<?> c) {
            return c.size();
        }
        if (v instanceof java.util.Map<?, ?> m) {
            return m.size();
        }
        try {
            return number(call(v, "size"));
        } catch (Exception e) {
            throw new IllegalStateException("no size: " + v, e);
        }
    }
}

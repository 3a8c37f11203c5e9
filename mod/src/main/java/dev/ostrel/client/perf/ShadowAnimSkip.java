package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import java.util.function.BooleanSupplier;

/**
 * Reuses each entity model's pose from the main pass in the next shadow pass instead of animating it
 * again. Poses are keyed by the model's identity and the render state's position; an entity that moved
 * gets a new key and is animated normally. The store is preallocated on first use and never grows.
 */
public final class ShadowAnimSkip {
    /** What the skip reads and writes of a model: its parts' 9 pose values in part order. */
    public interface PosedModel {
        int partCount();

        /** Copies part i's x, y, z, x/y/z rotation and x/y/z scale to dst[off..off+9). */
        void readPart(int i, float[] dst, int off);

        void writePart(int i, float[] src, int off);

        /** Whether the model's root part belongs to the entity-model mod (never skipped). */
        boolean foreignRoot();

        /** The game's model object whose identity keys its poses (a reused reader names the model it reads). */
        default Object identity() {
            return this;
        }
    }

    static final int SLOTS = 4096;
    static final int ARENA = 262_144;
    static final int PER_PART = 9;
    static final int MAX_PARTS = 96;
    static final int MAX_POSES = 2048;
    static final int IDLE_LIMIT = 2048;

    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** The instance the game's hooks use, asking the shader mod's public API whether the shadow pass renders. */
    public static final ShadowAnimSkip SHARED = new ShadowAnimSkip(new IrisShadowPass(), PerfTweaks::shadowAnimSkip);

    private final BooleanSupplier shadowPass;
    private final BooleanSupplier switchOn;
    private long[] keys;
    private int[] offsets;
    private int[] partCounts;
    private float[] arena;
    private int arenaUsed;
    private int stored;
    private boolean inShadowPass;
    private boolean armed;
    private boolean seenShadowPass;
    private int idleGroups;
    private boolean broken;

    public ShadowAnimSkip(BooleanSupplier shadowPass, BooleanSupplier switchOn) {
        this.shadowPass = shadowPass;
        this.switchOn = switchOn;
    }

    /** The pose key of a model at a render state's position; never 0. */
    public static long poseKey(Object model, double x, double y, double z) {
        long h = System.identityHashCode(model) * 0x9E3779B97F4A7C15L;
        h ^= Double.doubleToRawLongBits(x) * 0xC2B2AE3D27D4EB4FL;
        h ^= Double.doubleToRawLongBits(y) * 0x165667B19E3779F9L;
        h ^= Double.doubleToRawLongBits(z) * 0x85EBCA77C2B2AE63L;
        h ^= h >>> 29;
        h *= 0xBF58476D1CE4E5B9L;
        h ^= h >>> 32;
        return h == 0 ? 1 : h;
    }

    /** At the start of each model feature group. */
    public void beginGroup() {
        if (broken || !switchOn.getAsBoolean()) {
            inShadowPass = false;
            armed = false;
            return;
        }
        boolean shadow;
        try {
            shadow = shadowPass.getAsBoolean();
        } catch (RuntimeException e) {
            fail("group probe", e);
            return;
        }
        inShadowPass = shadow;
        if (shadow) {
            seenShadowPass = true;
            idleGroups = 0;
        } else if (seenShadowPass) {
            armed = true;
            idleGroups = 0;
            seenShadowPass = false;
            clear();
        } else if (armed && ++idleGroups > IDLE_LIMIT) {
            armed = false;
            clear();
        }
    }

    /**
     * The model's animation set-up: runs {@code animate} unless a stored pose is written back in the
     * shadow pass. {@code entityState} tells whether the state is an entity render state (x, y, z its
     * position). Returns whether the animation was skipped.
     */
    public boolean setupAnim(PosedModel model, boolean entityState, double x, double y, double z, Runnable animate) {
        if (broken || !(inShadowPass || armed) || !switchOn.getAsBoolean() || !entityState || model.foreignRoot()) {
            animate.run();
            return false;
        }
        long key = poseKey(model.identity(), x, y, z);
        if (inShadowPass) {
            try {
                int slot = find(key);
                int parts = model.partCount();
                if (slot >= 0 && partCounts[slot] == parts) {
                    for (int i = 0; i < parts; i++) {
                        model.writePart(i, arena, offsets[slot] + i * PER_PART);
                    }
                    return true;
                }
            } catch (RuntimeException e) {
                fail("pose lookup", e);
            }
            animate.run();
            return false;
        }
        animate.run();
        try {
            store(model, key);
        } catch (RuntimeException e) {
            fail("pose store", e);
        }
        return false;
    }

    private void store(PosedModel model, long key) {
        int parts = model.partCount();
        if (stored >= MAX_POSES || parts < 1 || parts > MAX_PARTS) {
            return;
        }
        ensureAllocated();
        int need = parts * PER_PART;
        int slot = find(key);
        int off;
        if (slot >= 0 && partCounts[slot] >= parts) {
            off = offsets[slot];
        } else {
            if (arenaUsed + need > ARENA) {
                return;
            }
            if (slot < 0) {
                slot = freeSlot(key);
                if (slot < 0) {
                    return;
                }
                keys[slot] = key;
                stored++;
            }
            off = arenaUsed;
            arenaUsed += need;
        }
        offsets[slot] = off;
        partCounts[slot] = parts;
        for (int i = 0; i < parts; i++) {
            model.readPart(i, arena, off + i * PER_PART);
        }
    }

    private int find(long key) {
        if (keys == null) {
            return -1;
        }
        int slot = (int) (key ^ (key >>> 32)) & (SLOTS - 1);
        for (int n = 0; n < SLOTS; n++, slot = (slot + 1) & (SLOTS - 1)) {
            if (keys[slot] == key) {
                return slot;
            }
            if (keys[slot] == 0) {
                return -1;
            }
        }
        return -1;
    }

    private int freeSlot(long key) {
        int slot = (int) (key ^ (key >>> 32)) & (SLOTS - 1);
        for (int n = 0; n < SLOTS; n++, slot = (slot + 1) & (SLOTS - 1)) {
            if (keys[slot] == 0) {
                return slot;
            }
        }
        return -1;
    }

    private void ensureAllocated() {
        if (keys == null) {
            keys = new long[SLOTS];
            offsets = new int[SLOTS];
            partCounts = new int[SLOTS];
            arena = new float[ARENA];
        }
    }

    private void clear() {
        if (keys != null && stored > 0) {
            java.util.Arrays.fill(keys, 0);
        }
        stored = 0;
        arenaUsed = 0;
    }

    private void fail(String step, RuntimeException cause) {
        broken = true;
        inShadowPass = false;
        armed = false;
        keys = null;
        offsets = null;
        partCounts = null;
        arena = null;
        stored = 0;
        arenaUsed = 0;
        LOG.warn("Ostrel shadow anim skip disabled ({})", step + ": " + cause);
    }

    /** Whether a pass is in progress that stores or reuses poses. */
    public boolean engaged() {
        return !broken && (inShadowPass || armed);
    }

    public int cachedPoses() {
        return stored;
    }

    /**
     * Iris's {@code IrisApi.getInstance().isRenderingShadowPass()}, looked up by name at first use; without
     * Iris (or with a different API) there is never a shadow pass, so the skip never arms.
     */
    static final class IrisShadowPass implements BooleanSupplier {
        private static final String API = "net.irisshaders.iris.api.v0.IrisApi";
        private Object api;
        private java.lang.reflect.Method query;
        private boolean absent;

        @Override
        public boolean getAsBoolean() {
            if (absent) {
                return false;
            }
            try {
                if (query == null) {
                    Class<?> type = Class.forName(API);
                    api = type.getMethod("getInstance").invoke(null);
                    query = type.getMethod("isRenderingShadowPass");
                }
                return (Boolean) query.invoke(api);
            } catch (ClassNotFoundException | LinkageError e) {
                absent = true;
                return false;
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException(e);
            }
        }
    }
}

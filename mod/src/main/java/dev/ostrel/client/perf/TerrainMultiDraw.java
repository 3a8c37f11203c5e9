package dev.ostrel.client.perf;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.Arrays;
import java.util.function.BooleanSupplier;
import java.util.function.LongSupplier;

/**
 * Collapses each draw group of the solid and cutout terrain layers into one indexed multi-draw call.
 * Per frame it collects the draws of each (layer, key) group, then uploads one section table per
 * group (origin and fade per draw) that the patched terrain shader reads by draw number. Any failure
 * switches it off for the rest of the game and terrain draws the normal way. Render thread only.
 */
public final class TerrainMultiDraw {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final int MAX_GROUPS = 256;
    public static final int TRANSLUCENT = 2;
    public static final long MIN_TABLE_BYTES = 4096;
    public static final int TABLE_USAGE = 264;
    static final String NO_DEVICE = "no GPU device yet";
    static final String INCAPABLE = "device lacks multiDrawDirectSeparate or shaderDrawParameters (Vulkan hard-codes "
            + "the former false; the latter is GL_ARB_shader_draw_parameters, and without gl_DrawIDARB there is no "
            + "section table)";
    static final String TOO_MANY_GROUPS = "more than 256 draw groups in one frame";
    static final String CUSTOM_INDEX = "group carries a custom index buffer; H2 has the shared sequential buffer bound";

    /** The graphics device as multi-draw needs it. */
    public interface Device {
        /** False while the game has no device yet. */
        boolean exists();

        boolean multiDrawDirectSeparate();

        boolean shaderDrawParameters();

        /** A texel buffer of RGBA32_SINT texels with the given label, usage and size. */
        Object createTable(String label, int usage, long bytes);

        void closeTable(Object table);

        void upload(Object table, ByteBuffer bytes);

        /** One multi-draw-indexed call over draws [from, from + count) of the frame arrays. */
        void multiDraw(Object pass, int layer, Object table, long[] offsets, int[] counts, int[] baseVertices,
                       int from, int count);
    }

    /** One (layer, key) group of a frame. */
    static final class Group {
        int layer;
        int key;
        int draws;
        boolean ownIndex;
        boolean eligible;
        int rangeStart;
        long indices;
        long[] offsets = new long[64];
        int[] counts = new int[64];
        int[] baseVertices = new int[64];
        int[] texels = new int[256];
        Object table;
        long tableBytes;

        void clear(int layer, int key) {
            this.layer = layer;
            this.key = key;
            draws = 0;
            ownIndex = false;
            eligible = false;
            indices = 0;
        }

        void add(long offset, int count, int base, int ox, int oy, int oz, float visibility) {
            if (draws == counts.length) {
                int n = draws * 2;
                offsets = Arrays.copyOf(offsets, n);
                counts = Arrays.copyOf(counts, n);
                baseVertices = Arrays.copyOf(baseVertices, n);
                texels = Arrays.copyOf(texels, n * 4);
            }
            offsets[draws] = offset;
            counts[draws] = count;
            baseVertices[draws] = base;
            texels[draws * 4] = ox;
            texels[draws * 4 + 1] = oy;
            texels[draws * 4 + 2] = oz;
            texels[draws * 4 + 3] = Float.floatToRawIntBits(visibility);
            draws++;
            indices += count;
        }
    }

    private static final TerrainMultiDraw INSTANCE = new TerrainMultiDraw(null,
            () -> Platform.get().clock().nanoTime(), PerfTweaks::terrainMultiDraw);

    private final GpuFallback fallback = new GpuFallback("Ostrel terrain multi-draw disabled: {}");
    private final LongSupplier clock;
    private final BooleanSupplier switchOn;
    private volatile Device device;
    private int capability; // 0 not probed, 1 capable, 2 incapable
    private String incapableReason;
    private String pipelinesOff;

    private Group[] pool = new Group[8];
    private int groupCount;
    private Group lastHit;
    private boolean collecting;
    private boolean ready;
    private long[] frameOffsets = new long[1024];
    private int[] frameCounts = new int[1024];
    private int[] frameBase = new int[1024];
    private ByteBuffer staging = ByteBuffer.allocateDirect(4096).order(ByteOrder.LITTLE_ENDIAN);

    // per frame
    private int multiDrawCalls;
    private long drawsCollapsed;
    private long indicesSubmitted;
    private long indicesNoted;
    private long drawsNoted;
    private int groupsEligible;
    private int groupsFellBack;
    private long drawsFellBack;
    private String lastFallbackReason = "";
    private int tablesCreated;
    private long uploadNanos;
    // window
    private long wFrames;
    private long wCalls;
    private long wCollapsed;
    private long wIndicesSubmitted;
    private long wIndicesNoted;
    private long wFellBack;
    private long wTableCreates;
    private long wTableCreateNanos;
    private long wTableCreateMax;
    private long wScratchGrows;
    private long wUploadNanos;
    private long wUploadMax;
    private long wTableBytesMax;

    public TerrainMultiDraw(Device device, LongSupplier clock, BooleanSupplier switchOn) {
        this.device = device;
        this.clock = clock;
        this.switchOn = switchOn;
    }

    public static TerrainMultiDraw get() {
        return INSTANCE;
    }

    public void install(Device d) {
        device = d;
    }

    /** Whether draws are collected: not disabled, switch on, and the device capable (probed once). */
    public boolean enabled() {
        if (!fallback.on(switchOn.getAsBoolean())) {
            return false;
        }
        if (capability == 0) {
            Device d = device;
            if (d == null || !d.exists()) {
                incapableReason = NO_DEVICE;
                return false;
            }
            try {
                boolean capable = d.multiDrawDirectSeparate() && d.shaderDrawParameters();
                capability = capable ? 1 : 2;
                incapableReason = capable ? null : INCAPABLE;
            } catch (RuntimeException e) {
                capability = 2;
                incapableReason = "device probe failed: " + e;
            }
        }
        return capability == 1 && pipelinesOff == null;
    }

    /** Starts a frame: the per-frame counters are published into the window and reset. */
    public boolean beginFrame() {
        if (drawsNoted > 0 || multiDrawCalls > 0) {
            wFrames++;
        }
        multiDrawCalls = 0;
        drawsCollapsed = 0;
        indicesSubmitted = 0;
        indicesNoted = 0;
        drawsNoted = 0;
        groupsEligible = 0;
        groupsFellBack = 0;
        drawsFellBack = 0;
        tablesCreated = 0;
        uploadNanos = 0;
        groupCount = 0;
        lastHit = null;
        ready = false;
        collecting = enabled();
        return collecting;
    }

    public void noteDraw(int layer, int key, boolean ownIndexBuffer, int firstIndex, int indexSize, int indexCount,
                         int baseVertex, int ox, int oy, int oz, float visibility) {
        if (!collecting) {
            return;
        }
        try {
            drawsNoted++;
            indicesNoted += indexCount;
            wIndicesNoted += indexCount;
            if (layer == TRANSLUCENT) {
                return;
            }
            Group g = find(layer, key);
            if (g == null) {
                collecting = false;
                lastFallbackReason = TOO_MANY_GROUPS;
                return;
            }
            if (ownIndexBuffer) {
                g.ownIndex = true;
            }
            g.add((long) firstIndex * indexSize, indexCount, baseVertex, ox, oy, oz, visibility);
        } catch (RuntimeException e) {
            disable("collection failed: ", e);
        }
    }

    private Group find(int layer, int key) {
        if (lastHit != null && lastHit.layer == layer && lastHit.key == key) {
            return lastHit;
        }
        for (int i = 0; i < groupCount; i++) {
            Group g = pool[i];
            if (g.layer == layer && g.key == key) {
                lastHit = g;
                return g;
            }
        }
        if (groupCount >= MAX_GROUPS) {
            return null;
        }
        if (groupCount == pool.length) {
            pool = Arrays.copyOf(pool, pool.length * 2);
        }
        Group g = pool[groupCount];
        if (g == null) {
            g = new Group();
            pool[groupCount] = g;
        }
        groupCount++;
        g.clear(layer, key);
        lastHit = g;
        return g;
    }

    /** Ends collection: eligible groups get their range and their uploaded table; true when ready. */
    public boolean endFrame() {
        if (!collecting) {
            return false;
        }
        int total = 0;
        for (int i = 0; i < groupCount; i++) {
            Group g = pool[i];
            g.eligible = false;
            if (g.draws == 0) {
                continue;
            }
            if (g.ownIndex) {
                groupsFellBack++;
                drawsFellBack += g.draws;
                wFellBack += g.draws;
                lastFallbackReason = CUSTOM_INDEX;
                continue;
            }
            g.eligible = true;
            g.rangeStart = total;
            total += g.draws;
            groupsEligible++;
        }
        if (groupsEligible == 0) {
            return false;
        }
        long start = clock.getAsLong();
        try {
            if (total > frameCounts.length) {
                int cap = frameCounts.length;
                while (cap < total) {
                    cap <<= 1;
                }
                frameOffsets = new long[cap];
                frameCounts = new int[cap];
                frameBase = new int[cap];
                wScratchGrows++;
            }
            long tableBytesTotal = 0;
            for (int i = 0; i < groupCount; i++) {
                Group g = pool[i];
                if (!g.eligible) {
                    continue;
                }
                System.arraycopy(g.offsets, 0, frameOffsets, g.rangeStart, g.draws);
                System.arraycopy(g.counts, 0, frameCounts, g.rangeStart, g.draws);
                System.arraycopy(g.baseVertices, 0, frameBase, g.rangeStart, g.draws);
                int bytes = g.draws * 16;
                if (staging.capacity() < bytes) {
                    int cap = staging.capacity();
                    while (cap < bytes) {
                        cap <<= 1;
                    }
                    staging = ByteBuffer.allocateDirect(cap).order(ByteOrder.LITTLE_ENDIAN);
                    wScratchGrows++;
                }
                staging.clear();
                for (int t = 0; t < g.draws * 4; t++) {
                    staging.putInt(g.texels[t]);
                }
                staging.flip();
                ensureTable(g, bytes);
                tableBytesTotal += g.tableBytes;
                device.upload(g.table, staging);
            }
            wTableBytesMax = Math.max(wTableBytesMax, tableBytesTotal);
            ready = true;
        } catch (RuntimeException e) {
            disable("frame upload failed: ", e);
        } finally {
            long took = clock.getAsLong() - start;
            uploadNanos += took;
            wUploadNanos += took;
            wUploadMax = Math.max(wUploadMax, took);
        }
        return ready;
    }

    /** The size a table grows to: at least 4096 bytes, doubled until it holds the needed bytes. */
    static long grownSize(long current, long needed) {
        long size = Math.max(MIN_TABLE_BYTES, current);
        while (size < needed) {
            size <<= 1;
        }
        return size;
    }

    private void ensureTable(Group g, long needed) {
        if (g.table != null && g.tableBytes >= needed) {
            return;
        }
        long size = grownSize(g.table == null ? 0 : g.tableBytes, needed);
        if (g.table != null) {
            device.closeTable(g.table);
            g.table = null;
        }
        long t0 = clock.getAsLong();
        g.table = device.createTable("Ostrel section table (layer " + g.layer + ")", TABLE_USAGE, size);
        long took = clock.getAsLong() - t0;
        g.tableBytes = size;
        tablesCreated++;
        wTableCreates++;
        wTableCreateNanos += took;
        wTableCreateMax = Math.max(wTableCreateMax, took);
    }

    private Group group(int layer, int key) {
        for (int i = 0; i < groupCount; i++) {
            Group g = pool[i];
            if (g.layer == layer && g.key == key) {
                return g;
            }
        }
        return null;
    }

    public boolean canSubmit(int layer, int key) {
        if (!ready || fallback.broken()) {
            return false;
        }
        Group g = group(layer, key);
        return g != null && g.eligible && g.draws > 0;
    }

    /** One multi-draw call for the group; false lets the normal path draw it. */
    public boolean submitGroup(Object pass, int layer, int key, boolean wireframe) {
        if (wireframe || layer == TRANSLUCENT || !canSubmit(layer, key)) {
            return false;
        }
        Group g = group(layer, key);
        if (g.table == null) {
            return false;
        }
        try {
            device.multiDraw(pass, layer, g.table, frameOffsets, frameCounts, frameBase, g.rangeStart, g.draws);
        } catch (RuntimeException e) {
            disable("multi-draw submission failed: ", e);
            return false;
        }
        multiDrawCalls++;
        wCalls++;
        drawsCollapsed += g.draws;
        wCollapsed += g.draws;
        indicesSubmitted += g.indices;
        wIndicesSubmitted += g.indices;
        return true;
    }

    public void noteSubmitFailure(Throwable cause) {
        disable("multi-draw submission failed: ", cause);
    }

    /** The pipelines could not be built; multi-draw stays on the normal path. */
    public void disablePipelines(String what) {
        if (pipelinesOff == null) {
            pipelinesOff = what;
            LOG.warnOnce("terrain-md-pipelines:" + what,
                    "Ostrel: terrain multi-draw off ({} unavailable), using vanilla terrain", what);
        }
    }

    private void disable(String why, Throwable cause) {
        if (fallback.disable(why, cause)) {
            collecting = false;
            ready = false;
            for (int i = 0; i < pool.length; i++) {
                Group g = pool[i];
                if (g != null && g.table != null) {
                    try {
                        device.closeTable(g.table);
                    } catch (RuntimeException ignored) {
                        // released best effort
                    }
                    g.table = null;
                    g.tableBytes = 0;
                }
            }
            frameOffsets = new long[0];
            frameCounts = new int[0];
            frameBase = new int[0];
        }
    }

    /** Why multi-draw does not run, or null when it can. */
    public String unavailableReason() {
        if (fallback.broken()) {
            return fallback.reason();
        }
        if (!switchOn.getAsBoolean()) {
            return "switch off (perf.terrainMultiDraw)";
        }
        if (capability == 0) {
            return incapableReason == null ? "not probed yet (no frame drawn)" : incapableReason;
        }
        if (capability == 2) {
            return incapableReason;
        }
        return pipelinesOff == null ? null : pipelinesOff;
    }

    public boolean broken() { return fallback.broken(); }
    public int multiDrawCalls() { return multiDrawCalls; }
    public long drawsCollapsed() { return drawsCollapsed; }
    public long indicesSubmitted() { return indicesSubmitted; }
    public long indicesNoted() { return indicesNoted; }
    public long drawsNoted() { return drawsNoted; }
    public int groupsEligible() { return groupsEligible; }
    public int groupsFellBack() { return groupsFellBack; }
    public long drawsFellBack() { return drawsFellBack; }
    public String lastFallbackReason() { return lastFallbackReason; }
    public int tablesCreated() { return tablesCreated; }
    public long windowFrames() { return wFrames; }
    public long windowCalls() { return wCalls; }
    public long windowCollapsed() { return wCollapsed; }
    public long windowIndicesSubmitted() { return wIndicesSubmitted; }
    public long windowIndicesNoted() { return wIndicesNoted; }
    public long windowFellBack() { return wFellBack; }
    public long windowTableCreates() { return wTableCreates; }
    public long windowTableCreateNanos() { return wTableCreateNanos; }
    public long windowTableCreateMaxNanos() { return wTableCreateMax; }
    public long windowScratchGrows() { return wScratchGrows; }
    public long windowUploadNanos() { return wUploadNanos; }
    public long windowUploadMaxNanos() { return wUploadMax; }
    public long windowTableBytesMax() { return wTableBytesMax; }

    public void resetWindow() {
        wFrames = 0;
        wCalls = 0;
        wCollapsed = 0;
        wIndicesSubmitted = 0;
        wIndicesNoted = 0;
        wFellBack = 0;
        wTableCreates = 0;
        wTableCreateNanos = 0;
        wTableCreateMax = 0;
        wScratchGrows = 0;
        wUploadNanos = 0;
        wUploadMax = 0;
        wTableBytesMax = 0;
    }

    /** Whether the game-side hook hands a group to this component; kept for the terrain group hook. */
    public static boolean renderGroup(Object group) {
        return false;
    }
}

package dev.ostrel.client.video;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.VideoPort;

/**
 * A geometry-buffer budget for the distant-terrain mod on graphics adapters it cannot ask for free
 * video memory: set once, as its system property, when its own default would be larger.
 */
public final class VoxyGeometryBudget {
    private VoxyGeometryBudget() {}

    public static final String PROPERTY = "voxy.geometryBufferSizeOverrideMB";
    static final long FOUR_GIB = 4_294_967_296L;
    static final long TWO_GIB = 2_147_483_648L;
    static final long MIN_BYTES = 536_870_912L;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean ready;

    public static void init() {
        ready = true;
        if (Platform.get().loader().isModLoaded("voxy")) {
            Platform.get().events().onClientStarted(VoxyGeometryBudget::run);
        }
    }

    public static boolean ready() {
        return ready;
    }

    /** The mod's own default buffer size for a largest storage block of s bytes. */
    public static long defaultBytes(long s) {
        long size;
        if (s <= 1 || s > TWO_GIB) {
            size = FOUR_GIB;
        } else {
            size = Math.min(FOUR_GIB, Long.highestOneBit(s - 1) * 4);
        }
        return Math.max(MIN_BYTES, size - 1024);
    }

    /** The budget in MiB, or -1 for none: an eighth of memory, at most free video memory less 1.5 GiB. */
    public static long budgetMib(long ramMib, long freeVramMib, long defaultBytes) {
        long budget = Long.MAX_VALUE;
        if (ramMib > 0) {
            budget = ramMib / 8;
        }
        if (freeVramMib >= 0) {
            budget = Math.min(budget, freeVramMib - 1536);
        }
        if (budget == Long.MAX_VALUE) {
            return -1;
        }
        budget = Math.max(512, budget);
        return budget * 1_048_576L < defaultBytes ? budget : -1;
    }

    static void run() {
        try {
            String set = System.getProperty(PROPERTY);
            if (set != null && !set.isEmpty()) {
                LOG.info("Ostrel video: Voxy geometry buffer left at the player's {}={}", PROPERTY, set);
                return;
            }
            VideoPort v = Platform.get().video();
            if (v.hasExtension("GL_NVX_gpu_memory_info")) {
                return;
            }
            long block = v.maxShaderStorageBlockSize();
            long free = v.hasExtension("GL_ATI_meminfo") ? v.freeVboMemoryKib() / 1024 : -1;
            long ram = v.totalMemoryBytes() / 1_048_576L;
            long budget = budgetMib(ram, free, defaultBytes(block));
            if (budget > 0) {
                System.setProperty(PROPERTY, Long.toString(budget));
                LOG.info("Ostrel video: Voxy geometry buffer capped at {} MiB (no NVX VRAM query on this GPU; ram={} "
                        + "MiB, freeVram={} MiB)", budget, ram, free < 0 ? "?" : Long.toString(free));
            }
        } catch (RuntimeException e) {
            LOG.warn("Ostrel video: Voxy geometry budget skipped ({})", e.toString());
        }
    }
}

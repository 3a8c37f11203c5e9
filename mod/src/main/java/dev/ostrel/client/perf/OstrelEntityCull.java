package dev.ostrel.client.perf;

import dev.ostrel.client.perf.occlusion.CullWorld;
import dev.ostrel.client.perf.occlusion.CulledIds;
import dev.ostrel.client.perf.occlusion.OcclusionCuller;
import dev.ostrel.client.perf.occlusion.VisibilityCache;
import dev.ostrel.client.platform.Platform;
import java.util.Arrays;
import java.util.List;
import java.util.function.BooleanSupplier;

/**
 * Entity occlusion culling: a background worker finds the entities that no line of sight from the
 * camera reaches through solid blocks and publishes their ids; the game's visibility test then
 * reports them invisible. Failures never hide an entity.
 */
public final class OstrelEntityCull {
    public static final String THREAD = "Ostrel EntityCull";
    public static final String OTHER_CULLING_MOD = "entityculling";
    static final long POLL_MILLIS = 10;
    static final long FORCED_PASS_NANOS = 100_000_000L;
    static final double MAX_DISTANCE_SQ = 128.0 * 128.0;
    static final double MAX_EDGE = 50;

    private static final Object LOCK = new Object();
    private static volatile CullWorld world;
    private static volatile BooleanSupplier otherModLoaded =
            () -> Platform.get().loader().isModLoaded(OTHER_CULLING_MOD);
    private static volatile CulledIds published = CulledIds.EMPTY;
    private static volatile double camX;
    private static volatile double camY;
    private static volatile double camZ;
    private static volatile boolean recompute = true;
    private static volatile boolean running;
    private static volatile long lastPassNanos;
    private static volatile int lastHidden;
    private static Thread worker;

    private static int frameExamined;
    private static int frameCulled;
    private static int lastExamined;
    private static int lastCulled;
    private static long windowFrames;
    private static long windowExamined;
    private static long windowCulled;
    private static long windowMaxCulled;
    private static long windowMaxPassNanos;

    private OstrelEntityCull() {}

    /** The game's level as the worker reads it; the game installs it at start. */
    public static void install(CullWorld level) {
        world = level;
    }

    /** Whether the level is installed: without it the worker has nothing to read and culls nothing. */
    public static boolean installed() {
        return world != null;
    }

    /** Replaces the check for the other culling mod (tests). */
    static void otherModCheck(BooleanSupplier check) {
        otherModLoaded = check;
    }

    /** Frame hook, at the start of the game's visible-entity extraction. */
    public static void publishCamera(double x, double y, double z) {
        if (!PerfTweaks.ostrelEntityCull()) {
            stop();
            frameExamined = 0;
            frameCulled = 0;
            return;
        }
        lastExamined = frameExamined;
        lastCulled = frameCulled;
        windowFrames++;
        windowExamined += frameExamined;
        windowCulled += frameCulled;
        windowMaxCulled = Math.max(windowMaxCulled, frameCulled);
        windowMaxPassNanos = Math.max(windowMaxPassNanos, lastPassNanos);
        frameExamined = 0;
        frameCulled = 0;
        camX = x;
        camY = y;
        camZ = z;
        if (!running && world != null && !otherModLoaded.getAsBoolean()) {
            start();
        }
    }

    /** Visibility hook: the game's result for one entity, turned invisible when it was culled. */
    public static boolean visible(int entityId, boolean visibleToGame) {
        if (!visibleToGame || !PerfTweaks.ostrelEntityCull()) {
            return visibleToGame;
        }
        CulledIds set = published;
        if (set.isEmpty()) {
            return true;
        }
        frameExamined++;
        if (set.contains(entityId)) {
            frameCulled++;
            return false;
        }
        return true;
    }

    public static void requestRecompute() {
        recompute = true;
    }

    private static void start() {
        synchronized (LOCK) {
            if (worker != null) {
                return;
            }
            running = true;
            Thread t = new Thread(OstrelEntityCull::loop, THREAD);
            t.setDaemon(true);
            t.setPriority(Thread.MIN_PRIORITY);
            worker = t;
            t.start();
        }
    }

    static void stop() {
        Thread t;
        synchronized (LOCK) {
            t = worker;
            worker = null;
            running = false;
        }
        if (t != null) {
            t.interrupt();
        }
        published = CulledIds.EMPTY;
        recompute = true;
    }

    private static void loop() {
        OcclusionCuller culler = null;
        double lx = Double.NaN;
        double ly = Double.NaN;
        double lz = Double.NaN;
        long lastPass = 0;
        Object lastLevel = null;
        try {
            while (running && PerfTweaks.ostrelEntityCull() && !Thread.currentThread().isInterrupted()) {
                CullWorld w = world;
                Object level = w == null ? null : w.level();
                if (level == null) {
                    published = CulledIds.EMPTY;
                    lastHidden = 0;
                    lx = Double.NaN;
                } else {
                    double x = camX;
                    double y = camY;
                    double z = camZ;
                    long now = System.nanoTime();
                    if (x != lx || y != ly || z != lz || now - lastPass >= FORCED_PASS_NANOS || recompute
                            || level != lastLevel) {
                        recompute = false;
                        lx = x;
                        ly = y;
                        lz = z;
                        lastPass = now;
                        lastLevel = level;
                        if (culler == null) {
                            culler = new OcclusionCuller(new VisibilityCache());
                        }
                        try {
                            CulledIds ids = pass(culler, w, x, y, z);
                            published = ids;
                            lastHidden = ids.size();
                        } catch (RuntimeException e) {
                            published = CulledIds.EMPTY;
                            lastHidden = 0;
                        }
                        lastPassNanos = System.nanoTime() - now;
                    }
                }
                Thread.sleep(POLL_MILLIS);
            }
        } catch (InterruptedException ignored) {
            // stopped
        } finally {
            synchronized (LOCK) {
                if (worker == Thread.currentThread()) {
                    worker = null;
                    running = false;
                }
            }
            published = CulledIds.EMPTY;
        }
    }

    /** One pass over the level's entities from the camera; the culled ids. */
    public static CulledIds pass(OcclusionCuller culler, CullWorld w, double x, double y, double z) {
        culler.bind(w.opacity());
        culler.cache().reset((int) Math.floor(x), (int) Math.floor(y), (int) Math.floor(z));
        try {
            List<CullWorld.Entity> entities = w.entities();
            int[] ids = new int[256];
            int n = 0;
            for (CullWorld.Entity e : entities) {
                if (shouldCull(culler, e, x, y, z)) {
                    if (n == ids.length) {
                        ids = Arrays.copyOf(ids, n * 2);
                    }
                    ids[n++] = e.id();
                }
            }
            return CulledIds.of(ids, n);
        } finally {
            culler.bind(null);
        }
    }

    /** Whether one entity is hidden from the camera; every "keep" answers false. */
    public static boolean shouldCull(OcclusionCuller culler, CullWorld.Entity e, double cx, double cy, double cz) {
        if (e.tickCount() == 0 || e.isCameraEntity() || e.isLocalPlayer() || e.glowing() || !e.hasRenderer()) {
            return false;
        }
        double[] b = e.cullingBox();
        if (b == null || (b[0] == b[3] && b[1] == b[4] && b[2] == b[5])) {
            b = new double[] {e.x() - 2, e.y() - 2, e.z() - 2, e.x() + 2, e.y() + 2, e.z() + 2};
        }
        for (double v : b) {
            if (Double.isNaN(v) || Double.isInfinite(v)) {
                return false;
            }
        }
        double mx = (b[0] + b[3]) / 2 - cx;
        double my = (b[1] + b[4]) / 2 - cy;
        double mz = (b[2] + b[5]) / 2 - cz;
        if (mx * mx + my * my + mz * mz > MAX_DISTANCE_SQ) {
            return false;
        }
        if (b[3] - b[0] > MAX_EDGE || b[4] - b[1] > MAX_EDGE || b[5] - b[2] > MAX_EDGE || !e.affectedByCulling()) {
            return false;
        }
        return !culler.isVisible(b[0], b[1], b[2], b[3], b[4], b[5], cx, cy, cz);
    }

    public static boolean engaged() {
        return running;
    }

    public static int lastFrameExamined() { return lastExamined; }
    public static int lastFrameCulled() { return lastCulled; }
    public static long lastPassNanos() { return lastPassNanos; }
    public static int lastHidden() { return lastHidden; }
    public static long windowFrames() { return windowFrames; }
    public static long windowExamined() { return windowExamined; }
    public static long windowCulled() { return windowCulled; }
    public static long windowMaxCulledPerFrame() { return windowMaxCulled; }
    public static long windowMaxPassNanos() { return windowMaxPassNanos; }

    public static void resetWindow() {
        windowFrames = 0;
        windowExamined = 0;
        windowCulled = 0;
        windowMaxCulled = 0;
        windowMaxPassNanos = 0;
    }

    /** Publishes a set directly (tests of the visibility hook). */
    static void publish(CulledIds ids) {
        published = ids;
    }
}

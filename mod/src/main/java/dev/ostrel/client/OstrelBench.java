package dev.ostrel.client;

import com.google.gson.GsonBuilder;
import com.google.gson.JsonArray;
import com.google.gson.JsonObject;
import dev.ostrel.client.base.LauncherContract;
import dev.ostrel.client.bench.BenchGame;
import dev.ostrel.client.bench.BenchPorts;
import dev.ostrel.client.bench.BenchScenes;
import dev.ostrel.client.bench.BenchStats;
import dev.ostrel.client.files.AtomicFiles;
import dev.ostrel.client.perf.ChunkChurnStats;
import dev.ostrel.client.perf.ChunkCoalesce;
import dev.ostrel.client.perf.DistantHorizonsProbe;
import dev.ostrel.client.perf.OstrelAdaptive;
import dev.ostrel.client.perf.OstrelEntityCull;
import dev.ostrel.client.perf.OstrelJfr;
import dev.ostrel.client.perf.PacketBudget;
import dev.ostrel.client.perf.PerfFrames;
import dev.ostrel.client.perf.TerrainMultiDraw;
import dev.ostrel.client.perf.TerrainSpike;
import dev.ostrel.client.platform.Platform;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayDeque;
import java.util.Arrays;
import java.util.Deque;
import java.util.Locale;
import java.util.function.LongSupplier;
import java.util.function.UnaryOperator;
import java.util.regex.Pattern;

/**
 * The in-game benchmark driver, armed only by the launcher's benchmark properties. Without input it
 * opens (or creates) a fixed world, optionally stages a scene, warms up, records every frame of a
 * fixed window on the game's clock, writes the report and the frames CSV and quits when asked. A
 * side that cannot produce a comparable measurement gets an abort report instead of numbers.
 */
public final class OstrelBench {
    public static final int SCHEMA = 4;
    public static final long SEED = 20260703L;
    public static final long STALL_NANOS = PerfFrames.STALL_NANOS;
    static final int TITLE_TICKS = 60;
    static final int QUIT_TICKS = 600;
    static final int FULLSCREEN_RETRY_TICKS = 40;
    static final int FULLSCREEN_ATTEMPTS = 2;
    static final int STAGE_NOT_BEFORE = 42;
    static final int COMMANDS_PER_TICK = 8;
    static final int JOURNEY_HEIGHT = 170;
    static final double JOURNEY_SPEED = 1.6;
    static final float JOURNEY_PITCH = 28;
    /** World folder names the driver accepts under saves: no separators, no dot names, no device names. */
    static final Pattern SAFE_WORLD = Pattern.compile("[A-Za-z0-9][A-Za-z0-9 _.-]{0,63}");
    static final Pattern DEVICE_NAME = Pattern.compile("(?i)(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?");

    private static volatile OstrelBench current;
    private static volatile boolean enabled;

    /** The benchmark properties, read once. */
    public record Settings(int measureSecs, int warmupSecs, String out, String label, String world, String scene,
                           boolean fullscreen, boolean quit) {
        public boolean armed() {
            return measureSecs > 0;
        }

        public static Settings read(UnaryOperator<String> props) {
            String scene = props.apply(LauncherContract.BENCH_SCENE);
            String s = scene == null ? "default" : scene.trim().toLowerCase(Locale.ROOT);
            if (!BenchScenes.staged(s) && !s.equals("journey")) {
                s = "default";
            }
            return new Settings(whole(props.apply(LauncherContract.BENCH), 0),
                    whole(props.apply(LauncherContract.BENCH_WARMUP), 20),
                    text(props.apply(LauncherContract.BENCH_OUT), "ostrel-bench"),
                    text(props.apply(LauncherContract.BENCH_LABEL), ""),
                    text(props.apply(LauncherContract.BENCH_WORLD), "ostrel-bench"), s,
                    "true".equalsIgnoreCase(text(props.apply(LauncherContract.BENCH_FULLSCREEN), "")),
                    "true".equalsIgnoreCase(text(props.apply(LauncherContract.BENCH_QUIT), "")));
        }

        private static int whole(String v, int fallback) {
            if (v == null) {
                return fallback;
            }
            try {
                return Integer.parseInt(v.trim());
            } catch (NumberFormatException e) {
                return fallback;
            }
        }

        private static String text(String v, String fallback) {
            return v == null || v.isBlank() ? fallback : v.trim();
        }
    }

    /** Whether a world folder name is safe to use under saves. */
    public static boolean safeWorldName(String name) {
        return name != null && SAFE_WORLD.matcher(name).matches() && !name.endsWith(".") && !name.endsWith(" ")
                && !DEVICE_NAME.matcher(name).matches();
    }

    private final Settings settings;
    private final BenchGame game;
    private final LongSupplier clock;
    private final Path gameDir;
    private final long[] frames;
    private final long[] renderOnly;
    private int count;
    private volatile boolean recording;
    private boolean reported;
    private boolean worldRequested;
    private int titleTicks;
    private int worldTicks;
    private long start;
    private long end;
    private float startYaw;
    private double journeyX;
    private double journeyZ;
    private int attempts;
    private int lastRequestTick;
    private boolean achieved;
    private int widthAtMeasure = -1;
    private int heightAtMeasure = -1;
    private boolean windowOpened;
    private boolean quitRequested;
    private boolean leaving;
    private int quitTicks;
    private Deque<String> queue;
    private int queued;
    private int stagedTick = -1;
    private int chunksInFootprint = -1;
    private int chunksLoaded = -1;
    private int cleared = -1;
    private int clearedFluid = -1;
    private int residual = -1;
    private int residualFluid = -1;
    private int arenaX = -1;
    private int arenaY = -1;
    private int arenaZ = -1;
    private boolean timedOut;
    private String abortReason;
    /** The flight recorder's totals when the window opened; null without the telemetry. */
    private OstrelJfr.Snapshot jvmBase;
    /** The flight recorder's totals now, null while it does not run. */
    java.util.function.Supplier<OstrelJfr.Snapshot> jvm = () -> OstrelJfr.running() ? OstrelJfr.snapshot() : null;
    private long presentWaitTotal;
    private long fenceWaitTotal;
    private int clamped;
    private int stalls;
    private long stallTotal;
    private long longest;
    private long tFrames;
    private long tDraws;
    private long tGroups;
    private final long[] tLayer = new long[3];
    private long tVisible;
    private long tDrawn;
    private long tPrepare;
    private long tSubmit;
    private long tSubmitMax;
    private long tSubmitMaxTables = -1;
    private long tRenderOnly;

    public OstrelBench(Settings settings, BenchGame game, LongSupplier clock, Path gameDir) {
        this.settings = settings;
        this.game = game;
        this.clock = clock;
        this.gameDir = gameDir;
        int capacity = (int) Math.min((long) settings.measureSecs() * 4000L, 2_000_000L);
        frames = new long[Math.max(0, capacity)];
        renderOnly = new long[Math.max(0, capacity)];
    }

    /** The Distant Horizons probe; absent until the game's start sets the real one. */
    DistantHorizonsProbe probe = new DistantHorizonsProbe(java.util.Optional.empty(), null);

    /** From start-up: nothing unless armed. */
    public static void init(LauncherContract contract) {
        Settings s = Settings.read(System::getProperty);
        if (!s.armed()) {
            return;
        }
        BenchGame g = BenchPorts.get();
        if (g == null) {
            OstrelClient.LOGGER.warn("Ostrel bench: this game offers no benchmark hooks — not armed");
            return;
        }
        OstrelBench bench = new OstrelBench(s, g, () -> Platform.get().clock().nanoTime(),
                Platform.get().loader().gameDir());
        bench.probe = new DistantHorizonsProbe(Platform.get().loader().modVersion("distanthorizons"),
                DistantHorizonsProbe.byName(OstrelBench.class.getClassLoader()));
        current = bench;
        enabled = true;
        PerfFrames.setBenchListener(OstrelBench::frame);
        OstrelClient.LOGGER.info("Ostrel bench armed: {}s measure, {}s warmup, out '{}', quit {}, scene '{}', world '{}'",
                s.measureSecs(), s.warmupSecs(), s.out(), s.quit(), s.scene(), s.world());
        Platform.get().events().onEndTick(bench::tick);
    }

    /** The armed flag, read by the frame-rate limiter hook and the GPU timer. */
    public static boolean armed() {
        return enabled;
    }

    public static OstrelBench current() {
        return current;
    }

    /** One frame of the game: under 1 s it is a recorded frame, at 1 s or more a stall. */
    public static void frame(long frameNanos, long presentWait, long fenceWait) {
        OstrelBench b = current;
        if (b == null) {
            return;
        }
        long now = b.clock.getAsLong();
        if (frameNanos >= STALL_NANOS) {
            b.noteStall(frameNanos, now);
        } else {
            b.noteFrame(frameNanos, now, presentWait, fenceWait);
        }
    }

    // --- the tick step ---

    public void tick() {
        if (quitRequested) {
            quitStep();
            return;
        }
        if (reported) {
            return;
        }
        if (!game.inWorld()) {
            if (!worldRequested && ++titleTicks >= TITLE_TICKS) {
                requestWorld();
            }
            return;
        }
        worldTicks++;
        long now = clock.getAsLong();
        if (worldTicks == 1) {
            startYaw = game.yaw();
            if (settings.scene().equals("journey")) {
                int[] spawn = game.respawn();
                journeyX = spawn[0] + 0.5;
                journeyZ = spawn[1] + 0.5;
                game.command(String.format(Locale.ROOT, "tp @s %.1f %.1f %.1f", journeyX, (double) JOURNEY_HEIGHT, journeyZ));
            } else {
                journeyX = game.playerX();
                journeyZ = game.playerZ();
            }
            start = now + settings.warmupSecs() * 1_000_000_000L;
            end = start + settings.measureSecs() * 1_000_000_000L;
            recording = true;
            OstrelClient.LOGGER.info("Ostrel bench: in world, warming up {}s", settings.warmupSecs());
        }
        if (settings.fullscreen() && !achieved) {
            achieved = fullscreenSatisfied();
            boolean due = attempts == 0
                    || (attempts < FULLSCREEN_ATTEMPTS && worldTicks - lastRequestTick >= FULLSCREEN_RETRY_TICKS);
            if (!achieved && due) {
                attempts++;
                lastRequestTick = worldTicks;
                game.setOption("fullscreen", true);
                if (!game.fullscreen()) {
                    game.toggleFullscreen();
                }
                OstrelClient.LOGGER.info("Ostrel bench: fullscreen requested (attempt {}), window is {}x{} fullscreen={}",
                        attempts, game.windowWidth(), game.windowHeight(), game.fullscreen());
            }
        }
        if (recording && !windowOpened && now >= start) {
            windowOpened = true;
            widthAtMeasure = game.windowWidth();
            heightAtMeasure = game.windowHeight();
            if (settings.fullscreen()) {
                if (!fullscreenSatisfied()) {
                    int[] mode = game.monitorMode();
                    abort(String.format(Locale.ROOT, "fullscreen was ordered and never took: window %dx%d fullscreen=%b "
                            + "after %d attempt(s), monitor mode %dx%d. Published numbers run fullscreen; a windowed run "
                            + "is a different workload, not a slower one.", game.windowWidth(), game.windowHeight(),
                            game.fullscreen(), attempts, mode[0], mode[1]));
                    return;
                }
                OstrelClient.LOGGER.info("Ostrel bench: fullscreen VERIFIED at {}x{} after {} attempt(s)",
                        game.windowWidth(), game.windowHeight(), attempts);
            }
        }
        probe.sample(recording && now >= start && now < end);
        if (recording && windowOpened && now >= end) {
            // frames of 1 s or more never close the window themselves: the tick ends it on time
            recording = false;
            if (count == 0) {
                abort(String.format(Locale.ROOT, "no frame under 1 s arrived inside the %d s measured window — %d "
                        + "stall(s), %.1f s in all; a side with no frame times cannot be compared",
                        settings.measureSecs(), stalls, stallTotal / 1e9));
            } else {
                finish();
            }
            return;
        }
        if (BenchScenes.staged(settings.scene())) {
            stageStep();
            if (reported) {
                return;
            }
        }
        switch (settings.scene()) {
            case "journey" -> {
                game.placePlayer(journeyX, JOURNEY_HEIGHT, journeyZ + JOURNEY_SPEED * worldTicks);
                game.setView(0, JOURNEY_PITCH);
            }
            case "occluded" -> game.setView(0, 0);
            default -> {
                long t = worldTicks - settings.warmupSecs() * 20L;
                long total = settings.measureSecs() * 20L;
                if (t >= 0 && total > 0) {
                    game.setView(startYaw + 720f * (float) Math.min(1.0, (double) t / total), 0);
                }
            }
        }
    }

    private void requestWorld() {
        worldRequested = true;
        String world = settings.world();
        if (!safeWorldName(world)) {
            abort(String.format(Locale.ROOT, "the world name '%s' is not a plain folder name under saves", world));
            return;
        }
        game.setOption("pauseOnLostFocus", false);
        boolean exists = Files.exists(gameDir.resolve("saves").resolve(world).resolve("level.dat"));
        OstrelClient.LOGGER.info("Ostrel bench: {} world '{}'", exists ? "opening" : "creating", world);
        if (exists) {
            game.openWorld(world);
        } else {
            game.createWorld(world, SEED);
        }
    }

    /** Fullscreen counts when the window is fullscreen and covers the monitor mode (height less 1). */
    static boolean fullscreenSatisfied(boolean fullscreen, int width, int height, int[] mode) {
        return fullscreen && (mode[0] < 0 || (width >= mode[0] && height >= mode[1] - 1));
    }

    private boolean fullscreenSatisfied() {
        int[] mode;
        try {
            mode = game.monitorMode();
        } catch (RuntimeException e) {
            mode = new int[] {-1, -1};
        }
        return fullscreenSatisfied(game.fullscreen(), game.windowWidth(), game.windowHeight(), mode);
    }

    int deadlineTick() {
        return Math.max(62, settings.warmupSecs() * 20 - 120);
    }

    private void stageStep() {
        String scene = settings.scene();
        if (worldTicks < STAGE_NOT_BEFORE) {
            return;
        }
        int px = (int) Math.floor(game.playerX());
        int py = (int) Math.floor(game.playerY());
        int pz = (int) Math.floor(game.playerZ());
        if (stagedTick < 0) {
            int total = 0;
            int loaded = 0;
            for (int cx = (px - 20) >> 4; cx <= (px + 20) >> 4; cx++) {
                for (int cz = (pz - 20) >> 4; cz <= (pz + 20) >> 4; cz++) {
                    total++;
                    if (game.chunkLoaded(cx, cz)) {
                        loaded++;
                    }
                }
            }
            chunksInFootprint = total;
            chunksLoaded = loaded;
            if (loaded < total) {
                if (worldTicks >= deadlineTick()) {
                    timedOut = true;
                    abort(String.format(Locale.ROOT, "the %s scene's footprint never finished loading — %d of %d chunks "
                            + "around the player were still missing at tick %d (deadline %d of %d warmup ticks). /fill "
                            + "only touches loaded chunks, so cutting the arena now would stage a fraction of the scene "
                            + "and measure it as if it were the whole one.", scene, total - loaded, total, worldTicks,
                            deadlineTick(), settings.warmupSecs() * 20));
                }
                return;
            }
            int[] c = game.countBlocks(px - 20, py, pz - 20, px + 20, py + 8, pz + 20);
            cleared = c[0];
            clearedFluid = c[1];
            BenchScenes.stage(scene).forEach(game::command);
            arenaX = px;
            arenaY = py;
            arenaZ = pz;
            stagedTick = worldTicks;
            queue = new ArrayDeque<>(BenchScenes.summons(scene));
            queued = queue.size();
            OstrelClient.LOGGER.info("Ostrel bench: {} scene arena cut at tick {} after {} ticks of waiting — around "
                    + "x={} y={} z={}, {} chunks loaded, {} non-air blocks cleared ({} of them fluid)", scene, stagedTick,
                    stagedTick - STAGE_NOT_BEFORE, px, py, pz, loaded, cleared, clearedFluid);
            return;
        }
        if (worldTicks == stagedTick + 20) {
            int[] c = game.countBlocks(arenaX - 20, arenaY, arenaZ - 20, arenaX + 20, arenaY + 8, arenaZ + 20);
            residual = c[0];
            residualFluid = c[1];
            OstrelClient.LOGGER.info("Ostrel bench: arena verified {} ticks after the cut — {} non-air blocks left inside "
                    + "it ({} of them fluid; the rest is the stage's own wall)", 20, residual, residualFluid);
        }
        if (queue != null && worldTicks >= stagedTick + 4) {
            for (int i = 0; i < COMMANDS_PER_TICK && !queue.isEmpty(); i++) {
                game.command(queue.poll());
            }
            if (queue.isEmpty()) {
                queue = null;
                int drops = BenchScenes.drops(scene);
                int framesN = BenchScenes.frames(scene);
                OstrelClient.LOGGER.info("Ostrel bench: {} scene staged — {} entities ({} zombies, {} stands, {} drops, "
                        + "{} frames) by tick {} of {} warmup ticks", scene, queued, BenchScenes.ZOMBIES,
                        BenchScenes.STANDS, drops, framesN, worldTicks, settings.warmupSecs() * 20);
                if (scene.equals("occluded")) {
                    OstrelClient.LOGGER.info("Ostrel bench: occluded scene — {} of {} entities stand in the doorway's "
                            + "line of sight, the other {} are behind stone", queued / 4, queued, queued - queued / 4);
                }
                if (worldTicks >= settings.warmupSecs() * 20) {
                    abort(String.format(Locale.ROOT, "the %s scene was still summoning inside the measured window "
                            + "(finished at tick %d of %d warmup ticks) — raise -Dostrel.bench.warmup", scene, worldTicks,
                            settings.warmupSecs() * 20));
                }
            }
        }
    }

    private void quitStep() {
        quitTicks++;
        if (quitTicks > QUIT_TICKS) {
            OstrelClient.LOGGER.warn("Ostrel bench: world did not unload in time — stopping anyway");
            game.stop();
            return;
        }
        if (game.inWorld()) {
            if (!leaving) {
                leaving = true;
                OstrelClient.LOGGER.info("Ostrel bench: leaving the world (saving)");
                try {
                    game.disconnect();
                } catch (RuntimeException e) {
                    OstrelClient.LOGGER.info("Ostrel bench: clean disconnect failed ({}) — stopping", e.toString());
                    game.stop();
                }
            }
            return;
        }
        OstrelClient.LOGGER.info("Ostrel bench: shutting down");
        game.stop();
    }

    // --- recording ---

    public void noteFrame(long frameNanos, long now, long presentWait, long fenceWait) {
        if (!recording || reported) {
            return;
        }
        if (now >= end) {
            recording = false;
            finish();
            return;
        }
        if (now < start || count >= frames.length) {
            return;
        }
        if (count == 0) {
            ChunkChurnStats.get().resetWindow();
            ChunkCoalesce.get().resetWindow();
            OstrelEntityCull.resetWindow();
            TerrainMultiDraw.get().resetWindow();
            OstrelAdaptive.get().benchWindowStart(now);
            jvmBase = jvm.get();
        }
        presentWaitTotal += presentWait;
        fenceWaitTotal += fenceWait;
        long ro = frameNanos - presentWait - fenceWait;
        if (ro < 1) {
            ro = 1;
            clamped++;
        }
        frames[count] = frameNanos;
        renderOnly[count] = ro;
        count++;
        longest = Math.max(longest, frameNanos);
        TerrainSpike.Frame t = TerrainSpike.get().last();
        if (t != null) {
            tFrames++;
            tDraws += t.totalDraws();
            tGroups += t.totalGroups();
            for (int i = 0; i < 3; i++) {
                tLayer[i] += t.draws()[i];
            }
            tVisible += t.visited();
            tDrawn += t.drawn();
            tPrepare += t.prepareNanos();
            tSubmit += t.submitNanos();
            if (t.submitNanos() > tSubmitMax) {
                tSubmitMax = t.submitNanos();
                tSubmitMaxTables = TerrainMultiDraw.get().tablesCreated();
            }
            tRenderOnly += ro;
        }
    }

    public void noteStall(long frameNanos, long now) {
        if (!recording || reported || now < start || now >= end) {
            return;
        }
        stalls++;
        stallTotal += frameNanos;
        longest = Math.max(longest, frameNanos);
    }

    public boolean reported() {
        return reported;
    }

    Path reportPath() {
        return resolveOut(".json");
    }

    Path framesPath() {
        return resolveOut("-frames.csv");
    }

    private Path resolveOut(String suffix) {
        Path p = Path.of(settings.out() + suffix);
        return p.isAbsolute() ? p : gameDir.resolve(p);
    }

    // --- abort and finish ---

    void abort(String reason) {
        if (reported) {
            return;
        }
        abortReason = reason;
        recording = false;
        reported = true;
        OstrelClient.LOGGER.error("OSTREL BENCH ABORTED: {}", reason);
        JsonObject o = new JsonObject();
        o.addProperty("schema", SCHEMA);
        o.addProperty("label", settings.label());
        o.addProperty("world", settings.world());
        o.addProperty("scene", settings.scene());
        o.addProperty("aborted", reason);
        o.add("display", display());
        if (BenchScenes.staged(settings.scene())) {
            o.add("sceneStage", sceneStage());
        }
        try {
            AtomicFiles.write(reportPath(), pretty(o));
        } catch (IOException | RuntimeException e) {
            OstrelClient.LOGGER.error("bench abort report write failed: {}", e.toString());
        }
        quitRequested = true;
    }

    private void finish() {
        if (reported) {
            return;
        }
        reported = true;
        String framesFile = "";
        try {
            StringBuilder csv = new StringBuilder(count * 8 + 16);
            csv.append("frameNanos\n");
            for (int i = 0; i < count; i++) {
                csv.append(frames[i]).append('\n');
            }
            AtomicFiles.write(framesPath(), csv.toString());
            framesFile = framesPath().getFileName().toString();
        } catch (IOException | RuntimeException e) {
            OstrelClient.LOGGER.error("bench frame log write failed: {}", e.toString());
        }
        JsonObject report = report(framesFile, clock.getAsLong());
        try {
            AtomicFiles.write(reportPath(), pretty(report));
        } catch (IOException | RuntimeException e) {
            OstrelClient.LOGGER.error("bench report write failed: {}", e.toString());
        }
        OstrelClient.LOGGER.info("OSTREL BENCH DONE: {} frames, avg {} fps, 1% low (integral) {} fps, 0.1% low {} fps, {} stalls",
                count, report.get("avgFps").getAsString(), report.get("onePercentLowIntegralFps").getAsString(),
                report.get("pointOnePercentLowFps").getAsString(), stalls);
        JsonObject d = report.getAsJsonObject("display");
        OstrelClient.LOGGER.info("Ostrel bench display: {}x{} at measure start, {}x{} at report, fullscreen requested={} "
                + "achieved={} after {} attempt(s), monitor {}x{}", d.get("widthAtMeasure"), d.get("heightAtMeasure"),
                d.get("widthAtReport"), d.get("heightAtReport"), d.get("requested"), d.get("achieved"),
                d.get("attempts"), d.get("monitorWidth"), d.get("monitorHeight"));
        if (report.has("sceneStage")) {
            OstrelClient.LOGGER.info("Ostrel bench scene stage: {} blocks cleared, {} left in the arena, cut at tick {} "
                    + "after {} ticks of waiting ({} of {} chunks loaded)", cleared, residual, stagedTick,
                    stagedTick < 0 ? -1 : stagedTick - STAGE_NOT_BEFORE, chunksLoaded, chunksInFootprint);
        }
        OstrelClient.LOGGER.info("Ostrel bench render-only: uncapped-equivalent {} fps (p50 {} ms, p99 {} ms), present "
                + "wait {} ms/frame, fence wait {} ms/frame", report.get("uncappedEquivalentFps").getAsString(),
                report.get("renderOnlyP50Ms").getAsString(), report.get("renderOnlyP99Ms").getAsString(),
                report.get("presentWaitAvgMs").getAsString(), report.get("fenceWaitAvgMs").getAsString());
        if (report.has("terrainSpike")) {
            JsonObject t = report.getAsJsonObject("terrainSpike");
            OstrelClient.LOGGER.info("Ostrel bench terrain spike: submit {} ms/frame = {}% of render time (max {} ms), {} "
                    + "draws / {} groups = {}x headroom, {}/{} sections", t.get("submitAvgMs"),
                    t.get("submitShareOfRenderPct"), t.get("submitMaxMs"), t.get("drawsAvg"), t.get("drawGroupsAvg"),
                    t.get("drawsPerGroup"), t.get("sectionsDrawnAvg"), t.get("sectionsVisibleAvg"));
        }
        if (report.has("chunkChurn") && report.getAsJsonObject("chunkChurn").has("chunkEventsTotalMs")) {
            JsonObject c = report.getAsJsonObject("chunkChurn");
            OstrelClient.LOGGER.info("Ostrel bench chunk phases: events {} ms (max {}) · builds {} ms (max {}) · cull {} "
                    + "blocks / {} ms (max {}) · {} submits (max {}/frame)", c.get("chunkEventsTotalMs"),
                    c.get("chunkEventsMaxMs"), c.get("chunkBuildsTotalMs"), c.get("chunkBuildsMaxMs"),
                    c.get("cullBlockedCount"), c.get("cullBlockedTotalMs"), c.get("cullBlockedMaxMs"),
                    c.get("submitCount"), c.get("submitMaxPerFrame"));
        }
        if (report.has("chunkChurn") && report.getAsJsonObject("chunkChurn").has("packetDrainTotalMs")) {
            JsonObject c = report.getAsJsonObject("chunkChurn");
            OstrelClient.LOGGER.info("Ostrel bench packet drain: {} ms total, worst frame {} ms / {} packets (budget {} ms)",
                    c.get("packetDrainTotalMs"), c.get("packetDrainMaxMs"), c.get("packetDrainMaxHandled"),
                    PacketBudget.BUDGET_NANOS / 1e6);
        }
        if (report.has("entityCull")) {
            JsonObject c = report.getAsJsonObject("entityCull");
            OstrelClient.LOGGER.info("Ostrel bench entity cull: {} of {} checks culled ({}%), {}/frame avg, max {}/frame · "
                    + "worst worker pass {} ms", c.get("culled"), c.get("checked"), c.get("culledSharePct"),
                    c.get("culledPerFrameAvg"), c.get("culledMaxPerFrame"), c.get("workerPassMaxMs"));
        }
        if (report.has("adaptive")) {
            JsonObject a = report.getAsJsonObject("adaptive");
            OstrelClient.LOGGER.info("Ostrel bench adaptive: target {} fps, {} ladder steps, final rung {} — ms per rung {}",
                    a.get("targetFps"), a.get("stepCount"), a.get("finalRung"), a.get("msPerRung"));
        }
        if (settings.quit()) {
            quitRequested = true;
        }
    }

    private JsonObject display() {
        JsonObject d = new JsonObject();
        int[] mode;
        boolean fs;
        int w;
        int h;
        try {
            mode = game.monitorMode();
            fs = game.fullscreen();
            w = game.windowWidth();
            h = game.windowHeight();
        } catch (RuntimeException e) {
            mode = new int[] {-1, -1};
            fs = false;
            w = -1;
            h = -1;
        }
        d.addProperty("requested", settings.fullscreen());
        d.addProperty("attempts", attempts);
        d.addProperty("achieved", settings.fullscreen() && fullscreenSatisfied(fs, w, h, mode));
        d.addProperty("widthAtMeasure", widthAtMeasure);
        d.addProperty("heightAtMeasure", heightAtMeasure);
        d.addProperty("widthAtReport", w);
        d.addProperty("heightAtReport", h);
        d.addProperty("fullscreenAtReport", fs);
        d.addProperty("monitorWidth", mode[0]);
        d.addProperty("monitorHeight", mode[1]);
        return d;
    }

    private JsonObject sceneStage() {
        JsonObject s = new JsonObject();
        s.addProperty("arenaHalf", BenchScenes.ARENA_HALF);
        s.addProperty("arenaHeight", BenchScenes.ARENA_HEIGHT);
        s.addProperty("chunksInFootprint", chunksInFootprint);
        s.addProperty("chunksLoaded", chunksLoaded);
        s.addProperty("stagedTick", stagedTick);
        s.addProperty("waitedTicks", stagedTick < 0 ? -1 : stagedTick - STAGE_NOT_BEFORE);
        s.addProperty("deadlineTick", deadlineTick());
        s.addProperty("arenaX", arenaX);
        s.addProperty("arenaY", arenaY);
        s.addProperty("arenaZ", arenaZ);
        s.addProperty("blocksCleared", cleared);
        s.addProperty("blocksClearedFluid", clearedFluid);
        s.addProperty("residualNonAir", residual);
        s.addProperty("residualFluid", residualFluid);
        s.addProperty("timedOut", timedOut);
        return s;
    }

    private static java.math.BigDecimal r1(double v) {
        return BenchStats.round(v, 1);
    }

    private static java.math.BigDecimal r2(double v) {
        return BenchStats.round(v, 2);
    }

    private static double ms(double nanos) {
        return nanos / 1e6;
    }

    JsonObject report(String framesFile, long now) {
        int n = count;
        long[] sorted = Arrays.copyOf(frames, n);
        Arrays.sort(sorted);
        long[] roSorted = Arrays.copyOf(renderOnly, n);
        Arrays.sort(roSorted);
        double sum = BenchStats.sum(sorted, n);
        double roSum = BenchStats.sum(roSorted, n);
        JsonObject o = new JsonObject();
        o.addProperty("schema", SCHEMA);
        o.addProperty("label", settings.label());
        o.add("context", context());
        o.add("display", display());
        o.addProperty("framesFile", framesFile);
        o.addProperty("world", settings.world());
        o.addProperty("scene", settings.scene());
        boolean staged = BenchScenes.staged(settings.scene());
        if (staged) {
            o.add("sceneStage", sceneStage());
        }
        o.addProperty("shadersActive", safe(game::shadersActive));
        o.addProperty("seed", SEED);
        o.addProperty("warmupSecs", settings.warmupSecs());
        o.addProperty("measureSecs", settings.measureSecs());
        o.addProperty("frames", n);
        o.addProperty("avgFps", r1(sum <= 0 ? 0 : n / (sum / 1e9)));
        long p99 = BenchStats.percentile(sorted, n, 0.99);
        long p999 = BenchStats.percentile(sorted, n, 0.999);
        o.addProperty("p50FrameMs", r2(ms(BenchStats.percentile(sorted, n, 0.50))));
        o.addProperty("p99FrameMs", r2(ms(p99)));
        o.addProperty("p999FrameMs", r2(ms(p999)));
        o.addProperty("p1Fps", r1(1e9 / p99));
        o.addProperty("pointOnePercentLowFps", r1(1e9 / p999));
        o.addProperty("onePercentLowAvgFps", r1(BenchStats.onePercentLowAvg(sorted, n)));
        o.addProperty("onePercentLowIntegralFps", r1(BenchStats.onePercentLowIntegral(sorted, n)));
        o.addProperty("stallCount", stalls);
        o.addProperty("stallTotalMs", r1(ms(stallTotal)));
        o.addProperty("maxFrameMs", r2(ms(longest)));
        double[] stutter = BenchStats.stutter(frames, n);
        o.addProperty("stutterFramePct", r2(stutter[0]));
        o.addProperty("stutterTimePct", r2(stutter[1]));
        o.addProperty("gpuUtilAvgPercent", r1(-1));
        o.addProperty("gpuBusyAvgMs", r2(-1));
        JsonObject gpu = new JsonObject();
        gpu.addProperty("frames", 0);
        gpu.addProperty("gateHits", 0);
        gpu.addProperty("ringResults", 0);
        gpu.addProperty("engaged", false);
        gpu.addProperty("source", "none");
        o.add("gpuTimer", gpu);
        o.addProperty("presentTimerActive", presentWaitTotal > 0 || fenceWaitTotal > 0);
        o.addProperty("uncappedEquivalentFps", r1(roSum <= 0 ? 0 : n / (roSum / 1e9)));
        o.addProperty("renderOnlyP50Ms", r2(ms(BenchStats.percentile(roSorted, n, 0.50))));
        o.addProperty("renderOnlyP99Ms", r2(ms(BenchStats.percentile(roSorted, n, 0.99))));
        o.addProperty("presentWaitAvgMs", r2(n == 0 ? 0 : ms((double) presentWaitTotal / n)));
        o.addProperty("fenceWaitAvgMs", r2(n == 0 ? 0 : ms((double) fenceWaitTotal / n)));
        o.addProperty("renderOnlyClampedFrames", clamped);
        boolean terrain = addTerrain(o);
        boolean multiDraw = addMultiDraw(o);
        boolean churn = addChunkChurn(o);
        boolean coalesce = addChunkCoalesce(o);
        addDistantHorizons(o);
        boolean cull = addEntityCull(o);
        boolean adaptive = addAdaptive(o, now);
        addJvm(o);
        o.add("metricDefinitions", definitions(terrain, multiDraw, churn, coalesce, cull, adaptive, staged));
        o.addProperty("renderDistance", safeInt(game::renderDistance));
        o.addProperty("os", System.getProperty("os.name", "") + " " + System.getProperty("os.version", ""));
        o.addProperty("java", System.getProperty("java.version", ""));
        return o;
    }

    private static boolean safe(java.util.function.BooleanSupplier s) {
        try {
            return s.getAsBoolean();
        } catch (RuntimeException e) {
            return false;
        }
    }

    private static int safeInt(java.util.function.IntSupplier s) {
        try {
            return s.getAsInt();
        } catch (RuntimeException e) {
            return -1;
        }
    }

    private JsonObject context() {
        JsonObject c = new JsonObject();
        try {
            c.addProperty("windowWidth", game.windowWidth());
            c.addProperty("windowHeight", game.windowHeight());
            c.addProperty("fullscreen", game.fullscreen());
            c.addProperty("focused", game.focused());
            c.addProperty("monitorRefreshHz", game.monitorRefreshHz());
            c.addProperty("gpu", game.gpu());
            c.addProperty("backend", game.backend());
            c.addProperty("cpuCores", Runtime.getRuntime().availableProcessors());
            c.addProperty("systemRamGib", systemRamGib());
            boolean on = game.shadersOn();
            c.addProperty("shadersOn", on);
            c.addProperty("shadersActive", game.shadersActive());
            c.addProperty("shaderPack", on ? game.shaderPack() : "");
            c.addProperty("entityDistance", game.entityDistance());
            c.addProperty("guiScale", game.guiScale());
        } catch (RuntimeException e) {
            c.addProperty("error", e.toString());
        }
        return c;
    }

    private static long systemRamGib() {
        try {
            java.lang.management.OperatingSystemMXBean os = java.lang.management.ManagementFactory.getOperatingSystemMXBean();
            if (os instanceof com.sun.management.OperatingSystemMXBean sun) {
                return Math.round(sun.getTotalMemorySize() / (1024.0 * 1024 * 1024));
            }
        } catch (RuntimeException | LinkageError ignored) {
            // unknown
        }
        return -1;
    }

    private boolean addTerrain(JsonObject o) {
        if (tFrames == 0) {
            return false;
        }
        double f = tFrames;
        JsonObject t = new JsonObject();
        t.addProperty("frames", tFrames);
        t.addProperty("drawsAvg", r1(tDraws / f));
        t.addProperty("drawGroupsAvg", r1(tGroups / f));
        t.addProperty("drawsPerGroup", r2(tGroups == 0 ? 0 : (double) tDraws / tGroups));
        JsonObject layers = new JsonObject();
        for (int i = 0; i < 3; i++) {
            layers.addProperty(TerrainSpike.LAYERS[i], r1(tLayer[i] / f));
        }
        t.add("drawsAvgByLayer", layers);
        t.addProperty("sectionsVisibleAvg", r1(tVisible / f));
        t.addProperty("sectionsDrawnAvg", r1(tDrawn / f));
        t.addProperty("prepareAvgMs", r2(ms(tPrepare / f)));
        t.addProperty("submitAvgMs", r2(ms(tSubmit / f)));
        t.addProperty("submitMaxMs", r2(ms(tSubmitMax)));
        t.addProperty("submitMaxTableCreates", tSubmitMaxTables);
        t.addProperty("submitShareOfRenderPct", r2(tRenderOnly == 0 ? 0 : 100.0 * tSubmit / tRenderOnly));
        t.addProperty("terrainShareOfRenderPct", r2(tRenderOnly == 0 ? 0 : 100.0 * (tPrepare + tSubmit) / tRenderOnly));
        o.add("terrainSpike", t);
        return true;
    }

    private boolean addMultiDraw(JsonObject o) {
        TerrainMultiDraw m = TerrainMultiDraw.get();
        long f = m.windowFrames();
        if (f == 0) {
            return false;
        }
        JsonObject t = new JsonObject();
        t.addProperty("frames", f);
        t.addProperty("engaged", m.windowCalls() > 0);
        t.addProperty("multiDrawCallsAvg", r2((double) m.windowCalls() / f));
        t.addProperty("drawsCollapsedAvg", r1((double) m.windowCollapsed() / f));
        t.addProperty("drawsFellBackAvg", r1((double) m.windowFellBack() / f));
        t.addProperty("indicesNotedAvg", r1((double) m.windowIndicesNoted() / f));
        t.addProperty("indicesSubmittedAvg", r1((double) m.windowIndicesSubmitted() / f));
        t.addProperty("indicesSubmittedSharePct", r2(m.windowIndicesNoted() == 0 ? 0
                : 100.0 * m.windowIndicesSubmitted() / m.windowIndicesNoted()));
        t.addProperty("tableCreates", m.windowTableCreates());
        t.addProperty("tableCreateTotalMs", r2(ms(m.windowTableCreateNanos())));
        t.addProperty("tableCreateMaxMs", r2(ms(m.windowTableCreateMaxNanos())));
        t.addProperty("tableBytesMax", m.windowTableBytesMax());
        t.addProperty("scratchGrows", m.windowScratchGrows());
        t.addProperty("uploadAvgMs", r2(ms((double) m.windowUploadNanos() / f)));
        t.addProperty("uploadMaxMs", r2(ms(m.windowUploadMaxNanos())));
        String reason = m.unavailableReason();
        if (reason != null && !reason.isEmpty()) {
            t.addProperty("fallbackReason", reason);
        }
        o.add("terrainMultiDraw", t);
        return true;
    }

    private boolean addChunkChurn(JsonObject o) {
        ChunkChurnStats s = ChunkChurnStats.get();
        if (!s.engaged()) {
            return false;
        }
        JsonObject c = new JsonObject();
        if (s.sodiumSeen()) {
            ChunkChurnStats.Timed cull = s.phase(ChunkChurnStats.Phase.CULL_WAIT);
            ChunkChurnStats.Timed ev = s.phase(ChunkChurnStats.Phase.CHUNK_EVENTS);
            ChunkChurnStats.Timed b = s.phase(ChunkChurnStats.Phase.CHUNK_BUILDS);
            c.addProperty("cullBlockedCount", cull.count());
            c.addProperty("cullBlockedTotalMs", r2(ms(cull.totalNanos())));
            c.addProperty("cullBlockedMaxMs", r2(ms(cull.maxNanos())));
            c.addProperty("chunkEventsTotalMs", r2(ms(ev.totalNanos())));
            c.addProperty("chunkEventsMaxMs", r2(ms(ev.maxNanos())));
            c.addProperty("chunkBuildsTotalMs", r2(ms(b.totalNanos())));
            c.addProperty("chunkBuildsMaxMs", r2(ms(b.maxNanos())));
            c.addProperty("submitCount", s.submits());
            c.addProperty("submitMaxPerFrame", s.submitMaxPerFrame());
        }
        if (s.drainSeen()) {
            ChunkChurnStats.Timed d = s.phase(ChunkChurnStats.Phase.PACKET_DRAIN);
            c.addProperty("packetDrainTotalMs", r2(ms(d.totalNanos())));
            c.addProperty("packetDrainMaxMs", r2(ms(d.maxNanos())));
            c.addProperty("packetDrainMaxHandled", s.drainMaxHandled());
            c.addProperty("packetDrainCount", d.count());
            c.addProperty("packetDrainDeferred", s.drainsDeferred());
            c.addProperty("packetDrainForced", s.drainsForced());
        }
        if (s.vanillaDrainSeen()) {
            ChunkChurnStats.Timed d = s.phase(ChunkChurnStats.Phase.PACKET_DRAIN_VANILLA);
            c.addProperty("packetDrainVanillaTotalMs", r2(ms(d.totalNanos())));
            c.addProperty("packetDrainVanillaMaxMs", r2(ms(d.maxNanos())));
            c.addProperty("packetDrainVanillaCount", d.count());
            c.addProperty("packetDrainVanillaMaxQueued", s.drainVanillaMaxQueued());
        }
        o.add("chunkChurn", c);
        return true;
    }

    private boolean addChunkCoalesce(JsonObject o) {
        ChunkCoalesce s = ChunkCoalesce.get();
        if (!s.engaged()) {
            return false;
        }
        JsonObject c = new JsonObject();
        if (s.dedupEngaged()) {
            c.addProperty("requests", s.requests());
            c.addProperty("farRequests", s.farRequests());
            c.addProperty("coalesced", s.coalesced());
            c.addProperty("parked", s.parked());
            c.addProperty("released", s.released());
            c.addProperty("heldNow", s.heldNow());
            c.addProperty("maxHeld", s.maxHeld());
            c.addProperty("passedNear", s.passedNear());
            c.addProperty("passedImportant", s.passedImportant());
            c.addProperty("passedNoCamera", s.passedNoCamera());
            c.addProperty("overflow", s.overflow());
            c.addProperty("droppedOnReset", s.droppedOnReset());
            c.addProperty("windowMs", r2(s.windowMs()));
        }
        if (s.eventEngaged()) {
            c.addProperty("eventDrains", s.eventDrains());
            c.addProperty("eventQueuedTotal", s.eventQueuedTotal());
            c.addProperty("eventQueuedMax", s.eventQueuedMax());
            c.addProperty("eventProcessedMax", s.eventProcessedMax());
            c.addProperty("eventDeferredTotal", s.eventDeferredTotal());
            c.addProperty("eventBacklogMax", s.eventBacklogMax());
        }
        o.add("chunkCoalesce", c);
        return true;
    }

    private boolean addEntityCull(JsonObject o) {
        if (!OstrelEntityCull.engaged() && OstrelEntityCull.windowFrames() == 0) {
            return false;
        }
        long frames = OstrelEntityCull.windowFrames();
        long checked = OstrelEntityCull.windowExamined();
        long culled = OstrelEntityCull.windowCulled();
        JsonObject c = new JsonObject();
        c.addProperty("frames", frames);
        c.addProperty("checked", checked);
        c.addProperty("culled", culled);
        c.addProperty("culledSharePct", r2(checked == 0 ? 0 : 100.0 * culled / checked));
        c.addProperty("culledPerFrameAvg", r2(frames == 0 ? 0 : (double) culled / frames));
        c.addProperty("culledMaxPerFrame", OstrelEntityCull.windowMaxCulledPerFrame());
        c.addProperty("workerPassMaxMs", r2(ms(OstrelEntityCull.windowMaxPassNanos())));
        o.add("entityCull", c);
        return true;
    }

    /** The Distant Horizons block, when that mod is loaded. */
    private void addDistantHorizons(JsonObject o) {
        DistantHorizonsProbe p = probe;
        if (!p.present()) {
            return;
        }
        JsonObject d = new JsonObject();
        d.addProperty("present", true);
        d.addProperty("version", p.version());
        d.addProperty("samples", p.samples());
        d.addProperty("sampleErrors", p.sampleErrors());
        d.addProperty("levels", p.levels());
        d.addProperty("blockRenderDistanceDiameter", p.diameter());
        series(d, "lodNodeCount", p.nodes);
        series(d, "lodLeafNodeCount", p.leafNodes);
        series(d, "visibleBuffer", p.visible);
        series(d, "vboCount", p.vbos);
        d.addProperty("vboWalkTears", p.vboWalkTears());
        d.addProperty("culledBufferAvg", r1(p.culled.avg()));
        d.addProperty("shadowVisibleBufferAvg", r1(p.shadowVisible.avg()));
        d.addProperty("shadowCulledBufferAvg", r1(p.shadowCulled.avg()));
        d.addProperty("missingGenerationPosAvg", r1(p.missing.avg()));
        d.addProperty("missingGenerationPosMax", (long) p.missing.max());
        d.addProperty("missingGenerationPosLast", p.missingLast());
        d.addProperty("queuedGenerationPosAvg", r1(p.queued.avg()));
        d.addProperty("queuedGenerationPosMax", (long) p.queued.max());
        d.addProperty("queuedGenerationPosLast", p.queuedLast());
        d.addProperty("warmupSamples", p.warmupSamples());
        d.addProperty("warmupMissingGenerationPosFirst", p.warmupMissingFirst());
        if (!p.unavailableReason().isEmpty()) {
            d.addProperty("unavailableReason", p.unavailableReason());
        }
        o.add("distantHorizons", d);
    }

    private static void series(JsonObject d, String key, DistantHorizonsProbe.Series s) {
        d.addProperty(key + "Avg", r1(s.avg()));
        d.addProperty(key + "Min", (long) s.min());
        d.addProperty(key + "Max", (long) s.max());
    }

    /** The flight recorder's figures over the window, when it took a base and still runs. */
    private void addJvm(JsonObject o) {
        OstrelJfr.Snapshot base = jvmBase;
        OstrelJfr.Snapshot now = base == null ? null : jvm.get();
        if (now == null) {
            return;
        }
        OstrelJfr.Snapshot d = now.minus(base);
        JsonObject j = new JsonObject();
        j.addProperty("gcPauseCount", d.gcPauseCount());
        j.addProperty("gcPauseTotalMs", r2(d.gcPauseTotalMs()));
        j.addProperty("vmOpTotalMs", r2(d.vmOpTotalMs()));
        j.addProperty("compileTotalMs", r2(d.compileTotalMs()));
        j.addProperty("deoptCount", d.deoptCount());
        j.addProperty("allocationStallCount", d.allocationStallCount());
        j.addProperty("monitorWaitTotalMs", r2(d.monitorWaitTotalMs()));
        o.add("jvm", j);
    }

    private boolean addAdaptive(JsonObject o, long now) {
        OstrelAdaptive a = OstrelAdaptive.get();
        if (!a.engagedInWindow()) {
            return false;
        }
        a.benchFinalize(now);
        JsonObject c = new JsonObject();
        c.addProperty("targetFps", a.targetFps());
        c.addProperty("finalRung", a.currentRung());
        c.addProperty("stepCount", a.benchEventCount());
        if (a.benchEventsDropped() > 0) {
            c.addProperty("stepsDropped", a.benchEventsDropped());
        }
        JsonObject perRung = new JsonObject();
        for (int r = 0; r < a.benchRungCount(); r++) {
            perRung.addProperty("rung" + r, r2(ms(a.benchRungNanos(r))));
        }
        c.add("msPerRung", perRung);
        JsonArray steps = new JsonArray();
        for (int i = 0; i < a.benchEventCount(); i++) {
            JsonObject s = new JsonObject();
            s.addProperty("atMs", r2(a.benchEventAtMs(i)));
            s.addProperty("fromRung", a.benchEventFrom(i));
            s.addProperty("toRung", a.benchEventTo(i));
            s.addProperty("direction", a.benchEventTo(i) > a.benchEventFrom(i) ? "down" : "up");
            s.addProperty("reason", a.benchEventReason(i));
            s.addProperty("p95Ms", r2(a.benchEventP95Ms(i)));
            s.addProperty("budgetMs", r2(a.benchEventBudgetMs(i)));
            steps.add(s);
        }
        c.add("steps", steps);
        o.add("adaptive", c);
        return true;
    }

    private static JsonObject definitions(boolean terrain, boolean multiDraw, boolean churn, boolean coalesce,
                                          boolean cull, boolean adaptive, boolean staged) {
        JsonObject d = new JsonObject();
        d.addProperty("p1Fps", "1e9 / (99th-percentile frame time)");
        d.addProperty("onePercentLowAvgFps", "1e9 / mean(slowest 1% of frames)");
        d.addProperty("onePercentLowIntegralFps", "slowest frames covering 1% of measured time: frames / their summed "
                + "seconds (time-weighted; reviewer standard)");
        d.addProperty("stutterPct", "frames slower than 2.5x mean frame time (CapFrameX rule), as share of frames / of time");
        d.addProperty("renderOnly", "frame time minus its presentation and fence waits; compare it between runs, never "
                + "against the average frame rate");
        d.addProperty("uncappedEquivalentFps", "frames / summed render-only seconds: the rate without presentation waits");
        d.addProperty("presentWaitAvgMs", "time spent waiting on the buffer swap per frame");
        d.addProperty("fenceWaitAvgMs", "time spent waiting on GPU fences per frame");
        d.addProperty("renderOnlyClampedFrames", "frames whose waits exceeded the frame time; their render-only time "
                + "is counted as 1 ns");
        d.addProperty("presentTimerActive", "whether the swap and fence waits were measured this run");
        d.addProperty("gpuBusyAvgMs", "GPU time per frame from the game's timer query; -1 when not measured");
        d.addProperty("gpuUtilAvgPercent", "GPU time as a share of the frames that had a GPU value; -1 when not measured");
        d.addProperty("gpuTimer", "how many frames carried a GPU value and where it came from");
        if (terrain) {
            d.addProperty("terrainSpike", "the terrain draw list and its submission, per recorded frame");
            d.addProperty("terrainSpike.submitShareOfRenderPct", "submission time / render-only time of the same frames");
            d.addProperty("terrainSpike.drawsPerGroup", "draws per draw group: how many draws one multi-draw could replace");
            d.addProperty("terrainSpike.sectionsDrawnAvg", "sections with at least one drawable layer per frame");
            d.addProperty("terrainSpike.terrainShareOfRenderPct", "preparation plus submission / render-only time");
            d.addProperty("terrainSpike.submitMaxTableCreates", "section tables created on the slowest submission frame; "
                    + "-1 when never set");
        }
        if (multiDraw) {
            d.addProperty("terrainMultiDraw.uploadMaxMs", "the longest section-table upload of one frame");
            d.addProperty("terrainMultiDraw.tableCreates", "section tables created or grown inside the window");
        }
        if (churn) {
            d.addProperty("chunkChurn", "time the chunk machinery took inside the window; a missing key means not "
                    + "measured, while 0 is a measured result");
            d.addProperty("chunkChurn.cullBlockedCount", "render-thread waits on visibility results");
            d.addProperty("chunkChurn.cullBlockedTotalMs", "summed time of those waits");
            d.addProperty("chunkChurn.chunkEventsTotalMs", "summed time processing chunk load and unload events");
            d.addProperty("chunkChurn.chunkBuildsTotalMs", "summed time processing finished section builds");
            d.addProperty("chunkChurn.packetDrainTotalMs", "summed time of the budgeted network packet drains");
            d.addProperty("chunkChurn.submitCount", "deferred rebuild tasks submitted");
            d.addProperty("chunkChurn.packetDrainVanillaTotalMs", "summed time of the game's own packet drains");
            d.addProperty("chunkChurn.packetDrainForced", "drains that had to empty the queue after 8 cut-short frames");
        }
        if (coalesce) {
            d.addProperty("chunkCoalesce", "far section rebuild requests parked for a short window and merged");
            d.addProperty("chunkCoalesce.coalesced", "requests merged into one already parked");
            d.addProperty("chunkCoalesce.farRequests", "requests farther than 4 sections from the camera");
            d.addProperty("chunkCoalesce.heldNow", "requests parked at report time");
            d.addProperty("chunkCoalesce.eventQueuedMax", "largest chunk event queue seen in one frame");
        }
        if (cull) {
            d.addProperty("entityCull", "entities hidden because no line of sight reaches them");
            d.addProperty("entityCull.checked", "visibility tests of entities the game found visible");
            d.addProperty("entityCull.culled", "of them turned invisible");
            d.addProperty("entityCull.culledSharePct", "culled / checked in percent");
            d.addProperty("entityCull.culledMaxPerFrame", "most entities culled in one frame");
            d.addProperty("entityCull.workerPassMaxMs", "longest pass of the culling worker");
        }
        if (adaptive) {
            d.addProperty("adaptive", "the adaptive governor's ladder steps inside the window");
            d.addProperty("adaptive.msPerRung", "time spent on each rung");
            d.addProperty("adaptive.steps", "every step with its time, rungs, reason, p95 and budget");
            d.addProperty("adaptive.finalRung", "the rung at report time");
        }
        d.addProperty("display", "the ordered against the achieved window; a resolution change inside the window voids "
                + "the percentiles");
        if (staged) {
            d.addProperty("sceneStage.blocksCleared", "blocks the arena cut removed; the staged count must be equal "
                    + "across the runs of a comparison");
        }
        return d;
    }

    private static String pretty(JsonObject o) {
        return new GsonBuilder().setPrettyPrinting().disableHtmlEscaping().create().toJson(o) + "\n";
    }

    public int frameCount() {
        return count;
    }

    public int stallCount() {
        return stalls;
    }
}

package dev.ostrel.client.avatar;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.molang.MolangLog;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.Platform;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Function;

/** One avatar context per visible player, ticked once per client tick, plus the wardrobe preview. */
public final class AvatarContexts {
    private AvatarContexts() {}

    public static final String LIBRARY = AvatarScripts.LIBRARY;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static final Map<Integer, AvatarContext> CONTEXTS = new ConcurrentHashMap<>();
    private static volatile AvatarContext preview;
    private static volatile boolean ready;
    private static Object lastLevel;
    private static long stamp;
    private static volatile Function<LevelView.PlayerView, AvatarContext.QuerySource> sources =
            p -> AvatarContext.QuerySource.NONE;

    /** Routes Molang warnings to the log, loads the shared scripts and ticks the contexts. */
    public static void init() {
        MolangLog.setSink(message -> LOG.warn("{}", message));
        AvatarScripts s = AvatarScripts.shared();
        if (!s.libraryLoaded() || !s.controllerLoaded()) {
            LOG.warn("Ostrel avatar: controller/library not loaded — data-driven cosmetics will animate from raw queries "
                    + "only");
        }
        Platform.get().events().onEndTick(() -> {
            LevelView w = Platform.get().world();
            tick(w.hasLevel() ? w : null, w.hasLevel() ? w.serverAddress().orElse("") : null);
        });
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** How the queries of a player are measured (the game integration supplies it). */
    public static void setQuerySources(Function<LevelView.PlayerView, AvatarContext.QuerySource> factory) {
        sources = factory;
    }

    public static AvatarScripts scripts() {
        return AvatarScripts.shared();
    }

    public static AvatarContext of(LevelView.PlayerView player) {
        return CONTEXTS.computeIfAbsent(player.entityId(), id -> new AvatarContext(scripts(), sources.apply(player)));
    }

    public static Optional<AvatarContext> find(int entityId) {
        return Optional.ofNullable(CONTEXTS.get(entityId));
    }

    public static AvatarContext preview(LevelView.PlayerView player) {
        AvatarContext p = preview;
        if (p == null) {
            p = new AvatarContext(scripts(), sources.apply(player));
            p.setPreview(true);
            preview = p;
        } else {
            p.setQueries(sources.apply(player));
        }
        return p;
    }

    public static AvatarContext previewOrNull() {
        return preview;
    }

    public static void clearPreview() {
        preview = null;
    }

    public static void clear() {
        CONTEXTS.clear();
        preview = null;
    }

    public static int size() {
        return CONTEXTS.size();
    }

    /**
     * The end-of-tick step: no level clears everything, a new level starts afresh; every player's
     * context is ticked exactly once, then contexts of players that left are dropped.
     */
    public static synchronized void tick(LevelView world, Object levelKey) {
        if (world == null) {
            if (!CONTEXTS.isEmpty() || preview != null) {
                clear();
            }
            lastLevel = null;
            return;
        }
        if (lastLevel != null && !lastLevel.equals(levelKey)) {
            clear();
        }
        lastLevel = levelKey;
        stamp++;
        List<LevelView.PlayerView> players = world.players();
        for (LevelView.PlayerView p : players) {
            AvatarContext c = of(p);
            c.stamp = stamp;
            c.tick();
        }
        AvatarContext p = preview;
        if (p != null) {
            p.tick();
        }
        if (CONTEXTS.size() > players.size()) {
            long now = stamp;
            CONTEXTS.values().removeIf(c -> c.stamp != now);
        }
    }
}

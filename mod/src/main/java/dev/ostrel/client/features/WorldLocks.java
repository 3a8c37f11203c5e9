package dev.ostrel.client.features;

import com.google.gson.JsonElement;
import com.google.gson.JsonParser;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.Queue;
import java.util.Set;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.Executor;
import java.util.concurrent.atomic.AtomicLong;

/**
 * A singleplayer save can name modules to hold off while it is open ("ostrel-locks.json" in the
 * save's root). Read off the client thread at join; results of a read that a later join or a
 * disconnect overtook are dropped.
 */
public final class WorldLocks {
    private WorldLocks() {}

    public static final String FILE = "ostrel-locks.json";
    public static final String EARLIER_FILE = "brunde-locks.json";
    public static final long MAX_BYTES = 65_536;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private static volatile boolean ready;
    private static volatile Set<String> locked = Set.of();
    private static final AtomicLong GENERATION = new AtomicLong();
    private static final Queue<Runnable> PENDING = new ConcurrentLinkedQueue<>();
    private static volatile Executor reader = r -> {
        Thread t = new Thread(r, "ostrel-world-locks");
        t.setDaemon(true);
        t.start();
    };

    public static void init() {
        ready = true;
        var p = Platform.get();
        p.events().onJoin(WorldLocks::onJoin);
        p.events().onDisconnect(WorldLocks::onDisconnect);
        p.events().onEndTick(WorldLocks::drain);
    }

    public static boolean ready() {
        return ready;
    }

    public static boolean blocked(String id) {
        return locked.contains(id);
    }

    public static boolean holdsOff(String id) {
        return blocked(id);
    }

    public static Set<String> current() {
        return locked;
    }

    /** Joining a world: reads the save's lock file in the background (singleplayer only). */
    public static void onJoin() {
        long gen = GENERATION.incrementAndGet();
        Path dir = Platform.get().state().worldDir();
        if (dir == null) {
            PENDING.add(() -> applyIfCurrent(gen, Set.of()));
            return;
        }
        reader.execute(() -> {
            Set<String> ids = read(dir);
            PENDING.add(() -> applyIfCurrent(gen, ids));
        });
    }

    public static void onDisconnect() {
        long gen = GENERATION.incrementAndGet();
        PENDING.add(() -> applyIfCurrent(gen, Set.of()));
    }

    /** Applies results handed over from the reader; runs on the client thread. */
    public static void drain() {
        Runnable r;
        while ((r = PENDING.poll()) != null) {
            r.run();
        }
    }

    private static void applyIfCurrent(long gen, Set<String> ids) {
        if (GENERATION.get() == gen) {
            apply(ids);
        }
    }

    /** The ids a save's lock file holds off; empty (with at most one warning) when missing, too large or malformed. */
    public static Set<String> read(Path saveDir) {
        Path file = saveDir.resolve(FILE);
        if (!Files.isRegularFile(file)) {
            file = saveDir.resolve(EARLIER_FILE);
            if (!Files.isRegularFile(file)) {
                return Set.of();
            }
        }
        try {
            long size = Files.size(file);
            if (size > MAX_BYTES) {
                LOG.warn("World locks: {} is {} bytes \u2014 ignoring (a lock file is a short list of module ids)",
                        file.getFileName(), size);
                return Set.of();
            }
            JsonElement root = JsonParser.parseString(Files.readString(file, StandardCharsets.UTF_8));
            if (!root.isJsonObject()) {
                return Set.of();
            }
            JsonElement blocked = root.getAsJsonObject().get("blocked");
            if (blocked == null || !blocked.isJsonArray()) {
                return Set.of();
            }
            return Collections.unmodifiableSet(ServerPolicy.acceptedIds(blocked.getAsJsonArray()));
        } catch (IOException | RuntimeException e) {
            LOG.warn("World locks: could not read {} \u2014 ignoring ({})", file.getFileName(), e.toString());
            return Set.of();
        }
    }

    static synchronized void apply(Set<String> ids) {
        Set<String> old = locked;
        if (old.equals(ids)) {
            return;
        }
        Set<String> next = Collections.unmodifiableSet(new LinkedHashSet<>(ids));
        locked = next;
        LockSets.settleChanges(old, next, WorldLocks::settle);
        if (!next.isEmpty()) {
            LOG.info("World locks: {} module(s) held off by this save's {}", next.size(), FILE);
        } else {
            LOG.info("World locks lifted \u2014 everything follows user config again");
        }
    }

    private static void settle(String id, boolean on) {
        FeaturesManager.get().byId(id).ifPresent(m -> {
            if (FeaturesConfig.get().enabled(id) && !ServerPolicy.disabled(id) && !ServerRules.blocked(id)) {
                m.onToggled(on);
            }
        });
    }

    /** Test seam: where reads run; resets the state. */
    static void reset(Executor executor) {
        reader = executor;
        locked = Set.of();
        PENDING.clear();
        GENERATION.incrementAndGet();
    }
}

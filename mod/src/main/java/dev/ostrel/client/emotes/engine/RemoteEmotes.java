package dev.ostrel.client.emotes.engine;

import dev.ostrel.client.emotes.Emote;
import dev.ostrel.client.emotes.EmoteCatalog;
import dev.ostrel.client.emotes.EmoteLink;
import java.util.ArrayList;
import java.util.Collection;
import java.util.Collections;
import java.util.Map;
import java.util.UUID;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Consumer;
import java.util.function.LongSupplier;

/**
 * Other players' emotes from presence reports: each report becomes a local run that starts at the
 * reported point, and ends when the player moves, stops or is no longer reported.
 */
public final class RemoteEmotes {
    public static final long SAME_RUN_MS = 2_000, RECENT_MS = 120_000, TICK_MS = 50;
    static final int UNSET = Integer.MIN_VALUE;

    /** One player's run of an emote. Ages are in that player's entity ticks. */
    public static final class Run {
        public final UUID player;
        public final Emote emote;
        public final long startMs;
        final long stamp;
        volatile int entityId = UNSET;
        volatile int startAge = UNSET;
        volatile int stopAge = UNSET;
        volatile boolean stopRequested;
        double lastX = Double.NaN, lastZ = Double.NaN;

        Run(UUID player, Emote emote, long startMs, long stamp) {
            this.player = player;
            this.emote = emote;
            this.startMs = startMs;
            this.stamp = stamp;
        }

        public int entityId() {
            return entityId;
        }

        public boolean hasStartAge() {
            return startAge != UNSET;
        }

        public int startAge() {
            return startAge;
        }

        public boolean stopping() {
            return stopAge != UNSET;
        }

        public int stopAge() {
            return stopAge;
        }

        public boolean stopRequested() {
            return stopRequested;
        }
    }

    private record Recent(String id, long startMs) {}

    private final Map<UUID, Run> byPlayer = new ConcurrentHashMap<>();
    private final Map<Integer, Run> byEntity = new ConcurrentHashMap<>();
    private final Map<UUID, Recent> recent = new ConcurrentHashMap<>();
    private final EmoteCatalog catalog;
    private final Consumer<String> requestData;
    private final LongSupplier clock;

    public RemoteEmotes(EmoteCatalog catalog, Consumer<String> requestData, LongSupplier clockMs) {
        this.catalog = catalog;
        this.requestData = requestData;
        this.clock = clockMs;
    }

    /** A full presence answer: every reported player; runs of players it leaves out are asked to stop. */
    public void sync(Map<UUID, EmoteLink.Report> reports, UUID own) {
        long now = clock.getAsLong();
        recent.values().removeIf(r -> now - r.startMs > RECENT_MS);
        for (Map.Entry<UUID, EmoteLink.Report> e : reports.entrySet()) {
            apply(e.getKey(), e.getValue(), own, now);
        }
        for (Run r : byPlayer.values()) {
            if (!reports.containsKey(r.player)) {
                r.stopRequested = true;
            }
        }
    }

    /** One pushed change from the event stream. */
    public void applyPush(UUID player, EmoteLink.Report report, UUID own) {
        apply(player, report, own, clock.getAsLong());
    }

    private void apply(UUID player, EmoteLink.Report report, UUID own, long now) {
        if (player == null || report == null || player.equals(own)) {
            return;
        }
        Emote emote = catalog.byId(report.id());
        if (emote == null) {
            return;
        }
        long startMs = now - report.ageMs();
        Run existing = byPlayer.get(player);
        boolean same = existing != null && existing.emote.id().equals(emote.id())
                && Math.abs(existing.stamp - startMs) <= SAME_RUN_MS;
        long fullMs = (long) (emote.durationTicks() * TICK_MS);
        if (report.stoppedAgeMs() >= 0) {
            boolean ranToEnd = !emote.loops() && report.ageMs() - report.stoppedAgeMs() >= fullMs - 250;
            if (existing != null) {
                if (!(same && ranToEnd)) {
                    existing.stopRequested = true;
                }
                return;
            }
            if (ranToEnd) {
                Recent r = recent.get(player);
                boolean seen = r != null && r.id.equals(emote.id()) && Math.abs(r.startMs - startMs) <= SAME_RUN_MS;
                if (!seen) {
                    // A late joiner sees the finished gesture once, from its start.
                    begin(player, emote, now, startMs);
                }
            }
            return;
        }
        if (!emote.loops() && report.ageMs() >= fullMs) {
            return;
        }
        if (same && !existing.stopRequested && !existing.stopping()) {
            return;
        }
        begin(player, emote, startMs, startMs);
    }

    /** startMs is when the local run starts; stamp the start the report implied. */
    private void begin(UUID player, Emote emote, long startMs, long stamp) {
        Run run = new Run(player, emote, startMs, stamp);
        Run old = byPlayer.put(player, run);
        if (old != null && old.entityId != UNSET) {
            byEntity.remove(old.entityId, old);
        }
        recent.put(player, new Recent(emote.id(), stamp));
        requestData.accept(emote.id());
    }

    /** Binds runs to entities, stops them on movement or their end, and drops finished ones. */
    public void tick(EmoteHost host) {
        if (byPlayer.isEmpty()) {
            return;
        }
        if (!host.hasLevel()) {
            clear();
            return;
        }
        long now = clock.getAsLong();
        for (Run run : new ArrayList<>(byPlayer.values())) {
            EmoteHost.Actor p = host.player(run.player);
            if (p == null) {
                remove(run);
                continue;
            }
            if (p.entityId() != run.entityId) {
                if (run.entityId != UNSET) {
                    byEntity.remove(run.entityId, run);
                }
                run.entityId = p.entityId();
                run.startAge = p.tickCount() - (int) ((now - run.startMs) / TICK_MS);
                byEntity.put(run.entityId, run);
                run.lastX = p.x();
                run.lastZ = p.z();
            }
            if (!run.stopping()) {
                boolean stop = p.swimming() || p.sleeping() || p.gliding() || p.riding() || p.hurt()
                        || run.stopRequested;
                if (!run.emote.autoWalk() && !Double.isNaN(run.lastX)) {
                    double dx = p.x() - run.lastX, dz = p.z() - run.lastZ;
                    stop |= dx * dx + dz * dz > 0.0025;
                }
                if (!run.emote.loops() && p.tickCount() - run.startAge >= run.emote.durationTicks()) {
                    stop = true;
                }
                if (stop) {
                    run.stopAge = p.tickCount();
                }
            }
            run.lastX = p.x();
            run.lastZ = p.z();
            if (run.stopping() && p.tickCount() - run.stopAge > 5) {
                remove(run);
            }
        }
    }

    private void remove(Run run) {
        byPlayer.remove(run.player, run);
        if (run.entityId != UNSET) {
            byEntity.remove(run.entityId, run);
        }
    }

    public Run forState(int entityId) {
        return byEntity.get(entityId);
    }

    public Run forPlayer(UUID player) {
        return byPlayer.get(player);
    }

    public Collection<Run> active() {
        return Collections.unmodifiableCollection(byEntity.values());
    }

    public boolean isRemotelyPlaying(String emoteId) {
        for (Run r : byPlayer.values()) {
            if (r.emote.id().equals(emoteId) && !r.stopping()) {
                return true;
            }
        }
        return false;
    }

    public void clear() {
        byPlayer.clear();
        byEntity.clear();
        recent.clear();
    }
}

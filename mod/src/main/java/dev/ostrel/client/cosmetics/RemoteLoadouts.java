package dev.ostrel.client.cosmetics;

import java.util.Collection;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.LongSupplier;
import java.util.function.Predicate;

/**
 * Loadouts other players publish. A new loadout is shown only once every piece can be drawn (or
 * after 10 s), so an outfit changes in one step and never piece by piece while packs download.
 */
public final class RemoteLoadouts {
    public static final long SWAP_TIMEOUT_MS = 10_000;

    record Swap(long version, Loadout shown, Loadout pending, long since) {}

    private final Map<UUID, Swap> records = new ConcurrentHashMap<>();
    private final LongSupplier clock;
    private final Predicate<String> hasCode;

    public RemoteLoadouts(LongSupplier clock, Predicate<String> hasCode) {
        this.clock = clock;
        this.hasCode = hasCode;
    }

    public void update(UUID player, long version, Loadout loadout) {
        if (loadout == null || loadout.isEmpty()) {
            records.remove(player);
            return;
        }
        long now = clock.getAsLong();
        records.compute(player, (k, prev) -> {
            Loadout shown = prev == null ? Loadout.EMPTY : prev.shown();
            if (allDrawable(loadout) || shown.isEmpty()) {
                return new Swap(version, loadout, null, now);
            }
            long since = prev != null && prev.pending() != null ? prev.since() : now;
            return new Swap(version, shown, loadout, since);
        });
    }

    public Loadout loadoutFor(UUID player) {
        Swap s = records.get(player);
        if (s == null) {
            return Loadout.EMPTY;
        }
        if (s.pending() != null
                && (clock.getAsLong() - s.since() >= SWAP_TIMEOUT_MS || allDrawable(s.pending()))) {
            Swap settled = new Swap(s.version(), s.pending(), null, s.since());
            records.replace(player, s, settled);
            return settled.shown();
        }
        return s.shown();
    }

    public boolean isRemotelyWorn(String id) {
        for (Swap s : records.values()) {
            if (s.shown().contains(id) || (s.pending() != null && s.pending().contains(id))) {
                return true;
            }
        }
        return false;
    }

    public Map<String, Long> seenVersions() {
        Map<String, Long> out = new LinkedHashMap<>();
        records.forEach((k, v) -> out.put(k.toString(), v.version()));
        return out;
    }

    /** Drops the players that were asked about but are no longer product users. */
    public int forgetAbsent(Collection<UUID> asked, Set<UUID> users) {
        int n = 0;
        for (UUID id : asked) {
            if (!users.contains(id) && records.remove(id) != null) {
                n++;
            }
        }
        return n;
    }

    public void clear() {
        records.clear();
    }

    private boolean allDrawable(Loadout l) {
        for (String id : l.slots().values()) {
            if (!hasCode.test(id)) {
                return false;
            }
        }
        return true;
    }
}

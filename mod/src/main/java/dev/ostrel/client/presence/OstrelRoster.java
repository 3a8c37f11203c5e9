package dev.ostrel.client.presence;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.GamePlatform;
import java.util.Collection;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.LongSupplier;

/**
 * Who on the server is a product user: the server's own announcement ("brunde:users", replaced whole,
 * at most one a second) and the ids the presence service named (merged, 4,096 at most).
 */
public final class OstrelRoster {
    public static final String HELLO = "brunde:hello";
    public static final String USERS = "brunde:users";
    public static final int MAX_IDS = 4_096;
    public static final long MIN_ANNOUNCE_MS = 1_000;
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static volatile boolean ready;

    private final LongSupplier clock;
    private volatile Set<UUID> server = Set.of();
    private final Set<UUID> service = ConcurrentHashMap.newKeySet();
    private volatile long acceptedAt = Long.MIN_VALUE;

    public OstrelRoster(LongSupplier clock) {
        this.clock = clock;
    }

    /** Registers both channels, the "brunde:users" receiver and the join and disconnect callbacks. */
    public static void init(GamePlatform platform) {
        platform.networking().registerChannel(HELLO);
        platform.networking().registerChannel(USERS);
        platform.networking().onReceive(USERS, payload -> {
            if (OstrelUsers.badgesEnabled()) {
                OstrelUsers.roster().acceptServerRoster(RosterPayloads.users(payload));
            }
        });
        platform.events().onJoin(() -> {
            if (OstrelUsers.badgesEnabled()) {
                String version = platform.loader().modVersion("ostrel").orElse("?");
                if (platform.networking().send(HELLO, RosterPayloads.hello(version))) {
                    LOG.debug("Ostrel roster: hello sent ({})", version);
                }
            }
        });
        platform.events().onDisconnect(OstrelPresence::forgetRemotePlayers);
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    /** Takes a server announcement unless one was taken less than a second ago. */
    public boolean acceptServerRoster(List<UUID> ids) {
        long now = clock.getAsLong();
        if (acceptedAt != Long.MIN_VALUE && now - acceptedAt < MIN_ANNOUNCE_MS) {
            return false;
        }
        Set<UUID> next = new LinkedHashSet<>();
        for (UUID id : ids) {
            if (next.size() >= MAX_IDS) {
                break;
            }
            if (id != null) {
                next.add(id);
            }
        }
        server = java.util.Collections.unmodifiableSet(next);
        acceptedAt = now;
        return true;
    }

    /** Adds the service's ids one by one; once 4,096 are held, the first new id ends the merge. */
    public void mergeService(Collection<UUID> ids) {
        for (UUID id : ids) {
            if (id == null || service.contains(id)) {
                continue;
            }
            if (service.size() >= MAX_IDS) {
                return;
            }
            service.add(id);
        }
    }

    public boolean contains(UUID id) {
        return id != null && (server.contains(id) || service.contains(id));
    }

    public void clear() {
        server = Set.of();
        service.clear();
    }

    public int size() {
        Set<UUID> all = new java.util.HashSet<>(server);
        all.addAll(service);
        return all.size();
    }
}

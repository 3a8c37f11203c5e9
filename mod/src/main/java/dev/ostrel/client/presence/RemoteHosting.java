package dev.ostrel.client.presence;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.cosmetics.CosmeticIds;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.BiConsumer;
import java.util.regex.Pattern;

/**
 * Product users around the player who host a world through the relay service. Only addresses that are
 * one name directly under the relay domain are ever kept, so joining can reach nothing else.
 */
public final class RemoteHosting {
    private static final OstrelLog LOG = new OstrelLog("ostrel");
    /** The relay service's domain (a build setting). */
    public static final String RELAY_DOMAIN = "e4mc.link";
    private static final Pattern RELAY = Pattern.compile(
            "[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?\\." + Pattern.quote(RELAY_DOMAIN));
    static final int MAX_NAMES = 256;

    /** One label of 1..63 of a-z, 0-9 and "-" (not at either end), a dot, the relay domain; lower case only. */
    public static boolean isRelayAddress(String address) {
        return address != null && RELAY.matcher(address).matches();
    }

    private final Map<UUID, String> hosts = new ConcurrentHashMap<>();
    private final Map<UUID, String> names = new LinkedHashMap<>(16, 0.75f, true) {
        @Override
        protected boolean removeEldestEntry(Map.Entry<UUID, String> eldest) {
            return size() > MAX_NAMES;
        }
    };
    private final BiConsumer<String, String> announce;

    /** {@code announce} gets (name, address) for a new or changed host; it hands off to the client thread. */
    public RemoteHosting(BiConsumer<String, String> announce) {
        this.announce = announce;
    }

    public void rememberName(UUID id, String name) {
        if (name == null || name.isEmpty()) {
            return;
        }
        synchronized (names) {
            names.put(id, name);
        }
    }

    public String nameOf(UUID id) {
        synchronized (names) {
            String n = names.get(id);
            return n != null ? n : id.toString().substring(0, 8);
        }
    }

    private void put(UUID id, String address, UUID own) {
        if (id.equals(own)) {
            return;
        }
        if (!isRelayAddress(address)) {
            LOG.debug("Ostrel presence: ignoring hosting address of {} outside the relay domain", id);
            return;
        }
        String before = hosts.put(id, address);
        if (!address.equals(before)) {
            announce.accept(nameOf(id), address);
        }
    }

    /** A presence round: every given host is put, asked-about players without an address are removed. */
    public void sync(Map<UUID, String> round, Set<UUID> asked, UUID own) {
        round.forEach((id, addr) -> put(id, addr, own));
        for (UUID id : asked) {
            if (!round.containsKey(id)) {
                hosts.remove(id);
            }
        }
    }

    /** A round's "hosting" object (player id → address; text values only) for the asked-about players. */
    public void syncFrom(JsonObject hosting, Set<UUID> asked, UUID own) {
        Map<UUID, String> round = new LinkedHashMap<>();
        for (Map.Entry<String, JsonElement> e : hosting.entrySet()) {
            UUID id = CosmeticIds.playerId(e.getKey());
            if (id != null && e.getValue() instanceof JsonPrimitive p && p.isString()) {
                round.put(id, p.getAsString());
            }
        }
        sync(round, asked, own);
    }

    /** A pushed "hosting" event: {"uuid", "address" (text, or null when hosting stopped)}. */
    public void pushFrom(JsonObject event, UUID own) {
        UUID id = event.get("uuid") instanceof JsonPrimitive u && u.isString()
                ? CosmeticIds.playerId(u.getAsString()) : null;
        if (id == null || !event.has("address")) {
            return;
        }
        JsonElement a = event.get("address");
        if (a.isJsonNull()) {
            applyPush(id, null, own);
        } else if (a instanceof JsonPrimitive p && p.isString()) {
            applyPush(id, p.getAsString(), own);
        }
    }

    public void applyPush(UUID id, String address, UUID own) {
        if (address == null) {
            hosts.remove(id);
        } else {
            put(id, address, own);
        }
    }

    public Optional<String> addressOf(UUID id) {
        return Optional.ofNullable(hosts.get(id));
    }

    public boolean isHosting(UUID id) {
        return hosts.containsKey(id);
    }

    public Set<UUID> hosts() {
        return Set.copyOf(hosts.keySet());
    }

    public void clear() {
        hosts.clear();
    }

    /** A command argument: a host's remembered name (any case), else at least 8 leading characters of its id. */
    public Optional<UUID> resolve(String text) {
        if (text == null) {
            return Optional.empty();
        }
        for (UUID id : hosts.keySet()) {
            String n;
            synchronized (names) {
                n = names.get(id);
            }
            if (n != null && n.equalsIgnoreCase(text)) {
                return Optional.of(id);
            }
        }
        if (text.length() >= 8) {
            String t = text.toLowerCase(Locale.ROOT);
            for (UUID id : hosts.keySet()) {
                if (id.toString().startsWith(t)) {
                    return Optional.of(id);
                }
            }
        }
        return Optional.empty();
    }

    /** The relay address the hosting mod logged ("Domain assigned: ..."), lower-cased, when it passes the rule. */
    public static Optional<String> assignedDomain(String logLine) {
        String prefix = "Domain assigned: ";
        if (logLine == null || !logLine.startsWith(prefix)) {
            return Optional.empty();
        }
        String d = logLine.substring(prefix.length()).trim().toLowerCase(Locale.ROOT);
        return isRelayAddress(d) ? Optional.of(d) : Optional.empty();
    }
}

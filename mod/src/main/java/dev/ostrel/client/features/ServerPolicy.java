package dev.ostrel.client.features;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonParser;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.platform.Platform;
import java.nio.charset.StandardCharsets;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.Set;
import java.util.function.LongSupplier;
import java.util.regex.Pattern;

/**
 * The server's policy channel ("brunde:control"): a JSON document naming modules to hold off while
 * the player stays connected. It only ever disables; features.json is never touched.
 */
public final class ServerPolicy {
    private ServerPolicy() {}

    public static final String CHANNEL = "brunde:control";
    public static final int MAX_CHARS = 8192;
    public static final int MAX_IDS = 64;
    public static final long RATE_LIMIT_MS = 1000;
    static final Pattern ID = Pattern.compile("[a-z0-9][a-z0-9_-]{0,31}");
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    public enum Status { OK, UNREADABLE, UNKNOWN_SCHEMA, NO_POLICY_FIELD }

    public record Reading(Status status, Set<String> ids) {}

    private static volatile boolean ready;
    private static volatile Set<String> disabled = Set.of();
    private static volatile long lastAccepted = Long.MIN_VALUE;
    private static volatile boolean loggedPolicy;
    private static volatile boolean complained;
    private static LongSupplier clock = () -> Platform.get().clock().currentTimeMillis();

    public static void init() {
        ready = true;
        var p = Platform.get();
        p.networking().registerChannel(CHANNEL);
        p.networking().onReceive(CHANNEL, bytes -> {
            String json = decode(bytes);
            if (json != null) {
                apply(json);
            } else {
                complain("brunde:control payload unreadable \u2014 ignoring");
            }
        });
        p.events().onDisconnect(ServerPolicy::onDisconnect);
    }

    public static boolean ready() {
        return ready;
    }

    /** The game's string encoding: a VarInt length, then UTF-8; null when malformed or too long. */
    public static String decode(byte[] b) {
        int len = 0;
        int shift = 0;
        int i = 0;
        while (true) {
            if (i >= b.length || shift > 28) {
                return null;
            }
            int v = b[i++];
            len |= (v & 0x7F) << shift;
            if ((v & 0x80) == 0) {
                break;
            }
            shift += 7;
        }
        if (len < 0 || len > MAX_CHARS * 3 || i + len > b.length) {
            return null;
        }
        String s = new String(b, i, len, StandardCharsets.UTF_8);
        return s.length() > MAX_CHARS ? null : s;
    }

    public static boolean isModuleId(String text) {
        return text != null && ID.matcher(text).matches();
    }

    public static boolean disabled(String moduleId) {
        return disabled.contains(moduleId);
    }

    public static boolean disables(String moduleId) {
        return disabled(moduleId);
    }

    public static Set<String> current() {
        return disabled;
    }

    /** Up to 64 ids of the array that are primitives matching the id pattern, in order. */
    static Set<String> acceptedIds(JsonArray array) {
        Set<String> ids = new LinkedHashSet<>();
        for (JsonElement e : array) {
            if (ids.size() >= MAX_IDS) {
                break;
            }
            if (e.isJsonPrimitive() && isModuleId(e.getAsString())) {
                ids.add(e.getAsString());
            }
        }
        return ids;
    }

    public static Reading read(String json) {
        try {
            JsonElement root = JsonParser.parseString(json);
            if (!root.isJsonObject()) {
                return new Reading(Status.UNREADABLE, Set.of());
            }
            var o = root.getAsJsonObject();
            JsonElement v = o.get("v");
            if (v != null && !v.isJsonNull()
                    && !(v.isJsonPrimitive() && v.getAsJsonPrimitive().isNumber() && v.getAsDouble() == 1)) {
                return new Reading(Status.UNKNOWN_SCHEMA, Set.of());
            }
            JsonElement d = o.get("disabled");
            if (d == null || !d.isJsonArray()) {
                return new Reading(Status.NO_POLICY_FIELD, Set.of());
            }
            return new Reading(Status.OK, Collections.unmodifiableSet(acceptedIds(d.getAsJsonArray())));
        } catch (RuntimeException e) {
            return new Reading(Status.UNREADABLE, Set.of());
        }
    }

    /** Applies one received policy (client thread). */
    public static synchronized void apply(String json) {
        long now = clock.getAsLong();
        if (lastAccepted != Long.MIN_VALUE && now - lastAccepted < RATE_LIMIT_MS) {
            LOG.debug("brunde:control: policy arrived within {} ms of the last one \u2014 dropped", RATE_LIMIT_MS);
            return;
        }
        lastAccepted = now;
        Reading r = read(json);
        switch (r.status()) {
            case UNREADABLE -> complain("brunde:control payload unreadable \u2014 ignoring");
            case UNKNOWN_SCHEMA -> complain("brunde:control: policy schema this client does not speak \u2014 ignoring");
            case NO_POLICY_FIELD -> {
                complain("brunde:control: no 'disabled' array in the policy \u2014 treating it as empty");
                applySet(Set.of());
            }
            case OK -> applySet(r.ids());
        }
    }

    private static void complain(String message) {
        if (!complained) {
            complained = true;
            LOG.warn("{}", message);
        } else {
            LOG.debug("{}", message);
        }
    }

    static synchronized void applySet(Set<String> ids) {
        Set<String> old = disabled;
        if (old.equals(ids)) {
            return;
        }
        Set<String> next = Collections.unmodifiableSet(new LinkedHashSet<>(ids));
        disabled = next;
        LockSets.settleChanges(old, next, ServerPolicy::settle);
        String line = null;
        if (!next.isEmpty()) {
            line = "Server policy: " + next.size() + " module(s) disabled: " + String.join(", ", next);
        } else if (!old.isEmpty()) {
            line = "Server policy lifted \u2014 all modules follow user config again";
        }
        if (line != null) {
            if (!loggedPolicy) {
                loggedPolicy = true;
                LOG.info("{}", line);
            } else {
                LOG.debug("{}", line);
            }
        }
    }

    private static void settle(String id, boolean on) {
        FeaturesManager.get().byId(id).ifPresent(m -> {
            if (FeaturesConfig.get().enabled(id) && !ServerRules.blocked(id)) {
                m.onToggled(on);
            }
        });
    }

    public static synchronized void onDisconnect() {
        lastAccepted = Long.MIN_VALUE;
        loggedPolicy = false;
        complained = false;
        applySet(Set.of());
    }

    /** Test seam: the millisecond clock; resets the state. */
    static synchronized void reset(LongSupplier millis) {
        clock = millis;
        disabled = Set.of();
        lastAccepted = Long.MIN_VALUE;
        loggedPolicy = false;
        complained = false;
    }
}

package dev.ostrel.client.presence;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonNull;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.cosmetics.CosmeticIds;
import dev.ostrel.client.cosmetics.Loadout;
import dev.ostrel.client.net.CappedHttp;
import dev.ostrel.client.emotes.EmoteDataFetch;
import dev.ostrel.client.json.JsonNesting;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Collection;
import java.util.LinkedHashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.UUID;
import java.util.function.LongSupplier;

/**
 * The presence client: signs in with a session-join-proven challenge, then in rounds asks which
 * players around are product users, receives their loadouts, emotes, hosting and capes, publishes
 * the own loadout and emote, and keeps a server-sent event stream open between rounds.
 */
public final class PresenceClient {
    public static final long INTERVAL_MS = 30_000;
    public static final long BUSY_INTERVAL_MS = 2_500;
    public static final long PULL_FORWARD_MS = 500;
    public static final long STALL_MS = 90_000;
    public static final int MAX_IDS = 200;
    public static final int MAX_NEARBY_IDS = 176;
    public static final int RECENT_USERS = 24;
    public static final long MAX_ANSWER = 4_194_304;
    public static final long MAX_PACK = 25_165_824;
    static final String UNSET = "\0unset";
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** Who the local player is, for the sign-in. */
    public record Identity(String name, UUID profileId, String accessToken) {}

    /** The game vendor's session join that proves account ownership for a server id. */
    public interface SessionJoin {
        void join(UUID profileId, String accessToken, String serverId) throws IOException;
    }

    /** Where the answers go. Defaults do nothing. */
    public interface Sink {
        default Map<String, Long> seenVersions() {
            return Map.of();
        }

        default void loadout(UUID player, long version, Loadout loadout) {}

        default void loadoutsArrived() {}

        default int forgetAbsent(Collection<UUID> asked, Set<UUID> users) {
            return 0;
        }

        default void users(List<UUID> users) {}

        default void emotes(JsonObject emotes, UUID own) {}

        default void hosting(JsonObject hosting, Set<UUID> asked) {}

        default void capes(Map<UUID, Long> capes, List<UUID> users) {}

        default void pushedEmote(JsonObject event) {}

        default void pushedHosting(JsonObject event) {}

        /** Whether world hosting can be read; without it "hosting" is never sent. */
        default boolean hostingAvailable() {
            return false;
        }

        /** The address of the world the player hosts, or null while not hosting. */
        default String hostingAddress() {
            return null;
        }

        default Loadout ownLoadout() {
            return Loadout.EMPTY;
        }
    }

    private final String base;
    private final LongSupplier clock;
    private final Identity identity;
    private final SessionJoin sessionJoin;
    private final boolean insecure;
    private final Sink sink;
    private final CappedHttp http = new CappedHttp(Duration.ofSeconds(8));
    private volatile String session;
    private volatile long nextAt;
    private volatile long interval = INTERVAL_MS;
    private volatile int failures;
    private boolean onlineLogged;
    private boolean unavailableLogged;
    private volatile String currentEmote;
    private volatile String publishedEmote = UNSET;
    private volatile String publishedLoadout = UNSET;
    private volatile String publishedHosting = UNSET;
    private final LinkedHashSet<UUID> recent = new LinkedHashSet<>();
    private volatile UUID ownUuid;
    private volatile EventConnection events;
    private volatile long lastEventRead;
    private int signIns;

    public PresenceClient(String base, LongSupplier clock, Identity identity, SessionJoin sessionJoin, boolean insecure,
            Sink sink) {
        this.base = base;
        this.clock = clock;
        this.identity = identity;
        this.sessionJoin = sessionJoin;
        this.insecure = insecure;
        this.sink = sink;
        this.ownUuid = identity.profileId();
    }

    public String session() {
        return session;
    }

    public long nextAt() {
        return nextAt;
    }

    public long interval() {
        return interval;
    }

    public int failures() {
        return failures;
    }

    public int signIns() {
        return signIns;
    }

    public void setCurrentEmote(String id) {
        currentEmote = id;
    }

    /** Pulls the next round forward to within 500 ms (a tab-list or hosting change). */
    public void pullForward() {
        nextAt = Math.min(nextAt, clock.getAsLong() + PULL_FORWARD_MS);
    }

    public boolean due() {
        return clock.getAsLong() >= nextAt;
    }

    /** The delay after a failed round: the interval first, then 15 s doubling up to 30 minutes. */
    public static long backoff(int failures, long interval) {
        if (failures <= 1) {
            return interval;
        }
        long d = 15_000L << Math.min(failures - 2, 7);
        return Math.min(d, 1_800_000L);
    }

    /** The ids to ask about, without repeats: nearby and tab players (176 at most), then recent users, 200 in all. */
    public List<UUID> gatherIds(List<UUID> world, List<UUID> tab) {
        LinkedHashSet<UUID> ids = new LinkedHashSet<>();
        for (List<UUID> list : List.of(world, tab)) {
            for (UUID id : list) {
                if (ids.size() >= MAX_NEARBY_IDS) {
                    break;
                }
                ids.add(id);
            }
        }
        synchronized (recent) {
            for (UUID id : recent) {
                if (ids.size() >= MAX_IDS) {
                    break;
                }
                ids.add(id);
            }
        }
        return new ArrayList<>(ids);
    }

    private Map<String, String> sessionHeader() {
        String s = session;
        return s == null ? Map.of() : Map.of("x-brunde-session", s);
    }

    private CappedHttp.Response post(String path, JsonObject body) throws IOException, InterruptedException {
        return http.send("POST", base + path, Map.of(), body.toString(), Duration.ofSeconds(10), MAX_ANSWER, 8192,
                "presence response exceeds " + MAX_ANSWER + " bytes");
    }

    void signIn() throws IOException, InterruptedException {
        CappedHttp.Response r = http.send("GET", base + "/v1/challenge", Map.of(), null, Duration.ofSeconds(10),
                MAX_ANSWER, 8192, "presence response exceeds " + MAX_ANSWER + " bytes");
        if (r.status() != 200) {
            throw new IOException("challenge -> " + r.status());
        }
        String challenge = JsonParser.parseString(new String(r.body(), StandardCharsets.UTF_8)).getAsJsonObject()
                .get("challenge").getAsString();
        if (!PresenceEndpoint.isProductChallenge(challenge)) {
            throw new IOException("challenge is not in the Ostrel form — not proving it as a server join");
        }
        if (!insecure) {
            sessionJoin.join(identity.profileId(), identity.accessToken(), challenge);
        }
        JsonObject body = new JsonObject();
        body.addProperty("name", identity.name());
        body.addProperty("uuid", identity.profileId().toString());
        body.addProperty("challenge", challenge);
        CappedHttp.Response s = post("/v1/session", body);
        if (s.status() != 200) {
            throw new IOException("session -> " + s.status());
        }
        session = JsonParser.parseString(new String(s.body(), StandardCharsets.UTF_8)).getAsJsonObject().get("session")
                .getAsString();
        signIns++;
        publishedLoadout = UNSET;
        publishedHosting = UNSET;
        publishedEmote = UNSET;
    }

    /** One round on the worker; failures back off. */
    public void round(List<UUID> ids) {
        try {
            roundOrThrow(ids);
        } catch (Exception e) {
            failures++;
            nextAt = clock.getAsLong() + backoff(failures, interval);
            if (!unavailableLogged) {
                unavailableLogged = true;
                LOG.debug("Ostrel presence unavailable: {}", e.toString());
            }
        }
    }

    private void roundOrThrow(List<UUID> ids) throws IOException, InterruptedException {
        if (session == null) {
            signIn();
        }
        JsonObject body = new JsonObject();
        body.addProperty("session", session);
        JsonArray uuids = new JsonArray();
        ids.forEach(id -> uuids.add(id.toString()));
        body.add("uuids", uuids);
        JsonObject seen = new JsonObject();
        sink.seenVersions().forEach(seen::addProperty);
        body.add("seen", seen);
        CappedHttp.Response r = post("/v1/check", body);
        if (r.status() == 401) {
            session = null;
            return;
        }
        if (r.status() != 200) {
            throw new IOException("check -> " + r.status());
        }
        JsonObject a = JsonParser.parseString(new String(r.body(), StandardCharsets.UTF_8)).getAsJsonObject();
        List<UUID> users = new ArrayList<>();
        if (a.get("brunde") instanceof JsonArray arr) {
            for (JsonElement e : arr) {
                UUID id = e.isJsonPrimitive() ? CosmeticIds.playerId(e.getAsString()) : null;
                if (id != null) {
                    users.add(id);
                }
            }
        }
        sink.users(users);
        synchronized (recent) {
            for (UUID u : users) {
                if (!u.equals(ownUuid)) {
                    recent.remove(u);
                    recent.add(u);
                    while (recent.size() > RECENT_USERS) {
                        recent.remove(recent.iterator().next());
                    }
                }
            }
        }
        if (a.get("loadouts") instanceof JsonObject lo) {
            for (Map.Entry<String, JsonElement> e : lo.entrySet()) {
                UUID id = CosmeticIds.playerId(e.getKey());
                if (id == null || !(e.getValue() instanceof JsonObject entry)) {
                    continue;
                }
                long v = entry.get("v") instanceof JsonPrimitive p && p.isNumber() ? p.getAsLong() : 0;
                Loadout l = Loadout.fromJson(entry.get("data"), "presence loadout");
                sink.loadout(id, v, l.isEmpty() ? null : l);
            }
            if (lo.size() > 0) {
                sink.loadoutsArrived();
            }
        }
        int dropped = sink.forgetAbsent(ids, Set.copyOf(users));
        if (dropped > 0) {
            LOG.debug("Ostrel presence: dropped {} loadout(s) of players no longer listed", dropped);
        }
        sink.emotes(a.get("emotes") instanceof JsonObject em ? em : new JsonObject(), ownUuid);
        Set<UUID> asked = new LinkedHashSet<>(ids);
        if (ownUuid != null) {
            asked.add(ownUuid);
        }
        sink.hosting(a.get("hosting") instanceof JsonObject h ? h : new JsonObject(), asked);
        Map<UUID, Long> capes = new LinkedHashMap<>();
        if (a.get("capes") instanceof JsonObject co) {
            co.entrySet().forEach(e -> {
                UUID id = CosmeticIds.playerId(e.getKey());
                if (id != null && e.getValue() instanceof JsonPrimitive p && p.isNumber()) {
                    capes.put(id, p.getAsLong());
                }
            });
        }
        sink.capes(capes, users);
        flushLoadout();
        flushEmote();
        boolean others = users.stream().anyMatch(u -> !u.equals(ownUuid));
        interval = others ? BUSY_INTERVAL_MS : INTERVAL_MS;
        nextAt = Math.min(nextAt, clock.getAsLong() + interval);
        failures = 0;
        unavailableLogged = false;
        if (!onlineLogged) {
            onlineLogged = true;
            LOG.info("Ostrel presence online ({} ostrel player(s) in tab)", users.size());
        }
    }

    /** Schedules the next round after a submission (the tick does this before the round runs). */
    public void scheduled() {
        nextAt = clock.getAsLong() + interval;
    }

    /** Publishes the own loadout and, where world hosting can be read, the hosted world's address, when either changed. */
    public void flushLoadout() throws IOException, InterruptedException {
        if (session == null) {
            return;
        }
        Loadout own = sink.ownLoadout();
        String text = own.toJson().toString();
        boolean hostingOn = sink.hostingAvailable();
        String address = hostingOn ? sink.hostingAddress() : null;
        String hostingKey = address == null ? "" : address;
        if (text.equals(publishedLoadout) && (!hostingOn || hostingKey.equals(publishedHosting))) {
            return;
        }
        JsonObject body = new JsonObject();
        body.addProperty("session", session);
        body.add("loadout", own.isEmpty() ? JsonNull.INSTANCE : own.toJson());
        if (hostingOn) {
            body.add("hosting", address == null ? JsonNull.INSTANCE : new JsonPrimitive(address));
        }
        CappedHttp.Response r = post("/v1/publish", body);
        if (r.status() == 401) {
            session = null;
        } else if (r.status() == 200) {
            if (hostingOn && !hostingKey.equals(publishedHosting)) {
                LOG.info("Ostrel presence: hosting {}", address == null ? "stopped" : "at '" + address + "'");
            }
            if (!text.equals(publishedLoadout)) {
                JsonElement v = JsonParser.parseString(new String(r.body(), StandardCharsets.UTF_8)).getAsJsonObject().get("v");
                LOG.info("Ostrel presence: loadout published (v{})", v);
            }
            publishedLoadout = text;
            if (hostingOn) {
                publishedHosting = hostingKey;
            }
        }
    }

    public void flushEmote() throws IOException, InterruptedException {
        if (session == null) {
            return;
        }
        String e = currentEmote;
        String key = e == null ? "" : e;
        if (key.equals(publishedEmote)) {
            return;
        }
        JsonObject body = new JsonObject();
        body.addProperty("session", session);
        if (e == null) {
            body.add("emote", JsonNull.INSTANCE);
        } else {
            JsonObject em = new JsonObject();
            em.addProperty("id", e);
            body.add("emote", em);
        }
        CappedHttp.Response r = post("/v1/emote", body);
        if (r.status() == 401) {
            session = null;
        } else if (r.status() == 200) {
            publishedEmote = key;
            LOG.info("Ostrel presence: emote {} published", e == null ? "stop" : "'" + e + "'");
        }
    }

    /** The signed-in player's id; pushed emote events of this player are its own. */
    public UUID ownId() {
        return ownUuid;
    }

    /** Downloads an emote document; the status (0 without session, −1 on error) or 200 with the bytes. */
    public CappedHttp.Response fetchEmoteData(String id, String path) {
        if (session == null) {
            return new CappedHttp.Response(0, null);
        }
        try {
            CappedHttp.Response r = http.send("GET", base + EmoteDataFetch.requestPath(id, path), sessionHeader(), null,
                    Duration.ofSeconds(20), EmoteDataFetch.MAX_BYTES, 16384,
                    "emote data exceeds " + EmoteDataFetch.MAX_BYTES + " bytes");
            if (r.status() == 401) {
                session = null;
            }
            return r;
        } catch (Exception e) {
            return new CappedHttp.Response(-1, null);
        }
    }

    /** Downloads pack data; the status (0 without session, −1 on error) or 200 with the bytes. */
    public CappedHttp.Response fetchPackData(String id, String path) {
        if (session == null) {
            return new CappedHttp.Response(0, null);
        }
        String p = path != null && path.startsWith("/v1/") ? path : "/v1/pack-data/" + id;
        try {
            CappedHttp.Response r = http.send("GET", base + p, sessionHeader(), null, Duration.ofSeconds(60), MAX_PACK,
                    16384, "presence response exceeds " + MAX_PACK + " bytes");
            if (r.status() == 401) {
                session = null;
            }
            return r;
        } catch (Exception e) {
            return new CappedHttp.Response(-1, null);
        }
    }

    /**
     * Collects server-sent events from lines: "event:", "data:" (joined), an empty line ends one.
     * An event whose data grows beyond {@link #MAX_EVENT} characters is dropped whole: what it
     * had gathered is let go at once and its further lines are skipped up to its end.
     */
    public static final class EventParser {
        /** One event's data at most, the size of one line of the stream. */
        public static final int MAX_EVENT = EventConnection.MAX_LINE;

        private String name = "";
        private final StringBuilder data = new StringBuilder();
        private boolean oversized;

        public record Event(String name, String data) {}

        /** Feeds one line; returns the completed event at an empty line, else null. */
        public Event line(String line) {
            if (line.isEmpty()) {
                Event e = oversized || (data.length() == 0 && name.isEmpty()) ? null : new Event(name, data.toString());
                if (oversized) {
                    LOG.warnOnce("presence-event-size", "Ostrel presence: dropped an event over {} characters", MAX_EVENT);
                }
                name = "";
                data.setLength(0);
                data.trimToSize();
                oversized = false;
                return e;
            }
            if (oversized) {
                return null;
            }
            if (line.startsWith("event:")) {
                name = line.substring(6).trim();
            } else if (line.startsWith("data:")) {
                String part = line.substring(5).trim();
                if (data.length() + part.length() > MAX_EVENT) {
                    oversized = true;
                    data.setLength(0);
                    data.trimToSize();
                    return null;
                }
                data.append(part);
            }
            return null;
        }
    }

    /** Closes the event stream when nothing arrived for 90 s; the event loop then reconnects. */
    public void checkStall() {
        EventConnection c = events;
        if (c != null && clock.getAsLong() - lastEventRead > STALL_MS) {
            events = null;
            try {
                c.close();
            } catch (IOException ignored) {
                // the reader sees the closed socket either way
            }
        }
    }

    /** One connection of the event stream, read until it ends; true when it was answered 200. */
    public boolean readEventsOnce() throws IOException {
        String s = session;
        if (s == null) {
            return false;
        }
        EventConnection c = EventConnection.open(base + "/v1/events", s, 8_000, 10_000);
        try {
            if (c.status() != 200) {
                if (c.status() == 401 && s.equals(session)) {
                    session = null;
                }
                return false;
            }
            lastEventRead = clock.getAsLong();
            events = c;
            LOG.info("Ostrel presence: event stream connected");
            EventParser parser = new EventParser();
            String line;
            while ((line = c.readLine()) != null) {
                lastEventRead = clock.getAsLong();
                EventParser.Event e = parser.line(line);
                if (e != null) {
                    dispatch(e);
                }
            }
            return true;
        } finally {
            if (events == c) {
                events = null;
            }
            c.close();
        }
    }

    private void dispatch(EventParser.Event e) {
        JsonObject o;
        try {
            JsonNesting.check(e.data());
            o = JsonParser.parseString(e.data()).getAsJsonObject();
        } catch (RuntimeException ex) {
            return;
        }
        if (!o.has("uuid")) {
            return;
        }
        if ("hosting".equals(e.name())) {
            sink.pushedHosting(o);
        } else if (ownUuid != null && o.has("id")) {
            sink.pushedEmote(o);
        }
    }

    /** The event thread's loop: wait for a session, read, reconnect with a doubling delay. */
    public void eventLoop() {
        long delay = 1_000;
        while (!Thread.currentThread().isInterrupted()) {
            try {
                if (session == null) {
                    Thread.sleep(500);
                    continue;
                }
                String used = session;
                if (readEventsOnce()) {
                    delay = 1_000;
                } else {
                    for (int i = 0; i < 30 && used.equals(session); i++) {
                        Thread.sleep(1_000);
                    }
                }
            } catch (InterruptedException ie) {
                return;
            } catch (IOException | RuntimeException ex) {
                try {
                    Thread.sleep(delay);
                } catch (InterruptedException ie) {
                    return;
                }
                delay = Math.min(delay * 2, 30_000);
            }
        }
    }
}

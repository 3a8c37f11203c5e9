package dev.ostrel.client.discord;

import com.google.gson.JsonObject;
import dev.ostrel.client.base.OstrelLog;
import java.io.IOException;
import java.net.StandardProtocolFamily;
import java.net.UnixDomainSocketAddress;
import java.nio.channels.Channels;
import java.nio.channels.SocketChannel;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.UUID;
import java.util.concurrent.Executor;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.function.Function;
import java.util.function.LongSupplier;

/**
 * The player's Discord activity: built on the client thread, sent on one worker only when it changed,
 * at most every 5 s, backing off from 15 s to 5 minutes while Discord is not there.
 */
public final class DiscordPresence {
    static final OstrelLog LOG = new OstrelLog("ostrel");
    public static final long MIN_GAP_MS = 5_000;
    public static final long FIRST_BACKOFF_MS = 15_000;
    public static final long MAX_BACKOFF_MS = 300_000;

    /** What the player is doing, as far as the activity shows it. */
    public record Situation(boolean inWorld, boolean singleplayer, String worldName, String serverAddress,
                            String realmName) {
        public static final Situation MENU = new Situation(false, false, null, null, null);
    }

    /** The activity to show and its comparison key. */
    public record Desired(JsonObject activity, String key) {}

    /** Opens endpoint n (0..9), or fails. */
    public interface Connector {
        DiscordIpc open(int n) throws IOException;
    }

    /** Waits a number of milliseconds (the worker's only pause). */
    public interface Sleeper {
        void sleep(long ms) throws InterruptedException;
    }

    private final String appId;
    private final String gameVersion;
    private final long pid;
    private final Connector connector;
    private final Executor worker;
    private final LongSupplier clock;
    private final Sleeper sleeper;
    private final AtomicBoolean inFlight = new AtomicBoolean();
    private volatile Desired desired;
    private volatile String sentKey;
    private volatile long retryAt;
    private volatile long backoff = FIRST_BACKOFF_MS;
    private volatile long lastSend = Long.MIN_VALUE / 2;
    private volatile boolean failureLogged;
    private DiscordIpc conn;
    private String contextKey;
    private long contextStart;

    public DiscordPresence(String appId, String gameVersion, long pid, Connector connector, Executor worker,
                           LongSupplier clock, Sleeper sleeper) {
        this.appId = appId;
        this.gameVersion = gameVersion == null || gameVersion.isEmpty() ? "?" : gameVersion;
        this.pid = pid;
        this.connector = connector;
        this.worker = worker;
        this.clock = clock;
        this.sleeper = sleeper;
    }

    static String shortState(String s) {
        if (s.length() > 128) {
            s = s.substring(0, 125) + "…";
        }
        return s.length() < 2 ? s + " " : s;
    }

    /** The activity for a situation with the "world" and "server" options; the context key alongside. */
    public static String[] describe(Situation s, boolean showWorld, boolean showServer) {
        if (!s.inWorld()) {
            return new String[] {"In the menus", null, "menu"};
        }
        if (s.realmName() != null) {
            return new String[] {"Playing Realms", showWorld ? s.realmName() : null, "realm:" + s.realmName()};
        }
        if (s.serverAddress() != null) {
            return new String[] {"Playing Multiplayer", showServer ? s.serverAddress() : "On a server",
                "mp:" + s.serverAddress()};
        }
        if (s.singleplayer() && s.worldName() != null) {
            return new String[] {"Playing Singleplayer", showWorld ? s.worldName() : null, "sp:" + s.worldName()};
        }
        return new String[] {"Playing Multiplayer", null, "lan"};
    }

    /** The work of every 20th client tick while the module is on. */
    public void update(Situation s, boolean showWorld, boolean showServer) {
        String[] d = describe(s, showWorld, showServer);
        long now = clock.getAsLong();
        if (!d[2].equals(contextKey)) {
            contextKey = d[2];
            contextStart = now;
        }
        JsonObject a = new JsonObject();
        a.addProperty("details", d[0]);
        if (d[1] != null && !d[1].isBlank()) {
            a.addProperty("state", shortState(d[1]));
        }
        JsonObject ts = new JsonObject();
        ts.addProperty("start", contextStart);
        a.add("timestamps", ts);
        JsonObject assets = new JsonObject();
        assets.addProperty("large_image", "brunde");
        assets.addProperty("large_text", "Ostrel · Minecraft " + gameVersion);
        a.add("assets", assets);
        Desired want = new Desired(a, a.toString());
        desired = want;
        if (want.key().equals(sentKey) || now < retryAt) {
            return;
        }
        if (inFlight.compareAndSet(false, true)) {
            worker.execute(this::flush);
        }
    }

    void flush() {
        try {
            long wait = lastSend + MIN_GAP_MS - clock.getAsLong();
            if (wait > 0) {
                sleeper.sleep(wait);
            }
            Desired want = desired;
            if (want == null || want.key().equals(sentKey)) {
                return;
            }
            if (conn == null) {
                conn = connect();
                LOG.info("Discord presence connected");
            }
            setActivity(want.activity());
            lastSend = clock.getAsLong();
            sentKey = want.key();
            backoff = FIRST_BACKOFF_MS;
            failureLogged = false;
        } catch (IOException | RuntimeException e) {
            drop();
            retryAt = clock.getAsLong() + backoff;
            backoff = Math.min(MAX_BACKOFF_MS, backoff * 2);
            if (!failureLogged) {
                failureLogged = true;
                LOG.debug("Discord presence unavailable: {}", e.getMessage());
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
            inFlight.set(false);
        }
    }

    public long retryAt() {
        return retryAt;
    }

    public long backoff() {
        return backoff;
    }

    private void drop() {
        if (conn != null) {
            conn.close();
            conn = null;
        }
    }

    private DiscordIpc connect() throws IOException {
        IOException last = null;
        for (int n = 0; n < 10; n++) {
            DiscordIpc c;
            try {
                c = connector.open(n);
            } catch (IOException e) {
                last = e;
                continue;
            }
            try {
                JsonObject hs = new JsonObject();
                hs.addProperty("v", 1);
                hs.addProperty("client_id", appId);
                c.send(DiscordIpc.HANDSHAKE, hs.toString());
                JsonObject reply = c.read();
                if (!"READY".equals(str(reply, "evt"))) {
                    throw new IOException("handshake reply was not READY: " + reply);
                }
                return c;
            } catch (IOException e) {
                c.close();
                last = e;
            }
        }
        throw last != null ? last : new IOException("no discord-ipc pipe found");
    }

    private static String str(JsonObject o, String key) {
        return o.has(key) && o.get(key).isJsonPrimitive() ? o.get(key).getAsString() : null;
    }

    private void setActivity(JsonObject activity) throws IOException {
        JsonObject args = new JsonObject();
        args.addProperty("pid", pid);
        if (activity != null) {
            args.add("activity", activity);
        }
        JsonObject cmd = new JsonObject();
        cmd.addProperty("cmd", "SET_ACTIVITY");
        cmd.add("args", args);
        cmd.addProperty("nonce", UUID.randomUUID().toString());
        conn.send(DiscordIpc.FRAME, cmd.toString());
        JsonObject reply = conn.read();
        if ("ERROR".equals(str(reply, "evt"))) {
            throw new IOException("SET_ACTIVITY rejected: " + reply.get("data"));
        }
    }

    /** Forgets what was sent, clears the activity and disconnects (on the worker). */
    public void shutdown() {
        sentKey = null;
        worker.execute(() -> {
            try {
                if (conn != null) {
                    setActivity(null);
                }
            } catch (IOException | RuntimeException ignored) {
                // Discord went away first
            } finally {
                drop();
            }
        });
    }

    /** The folders a Unix socket endpoint is looked for in, in order. */
    public static List<Path> socketDirs(Function<String, String> env) {
        List<Path> dirs = new ArrayList<>();
        for (String v : new String[] {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            String d = env.apply(v);
            if (d != null && !d.isEmpty()) {
                dirs.add(Path.of(d));
            }
        }
        dirs.add(Path.of("/tmp"));
        return dirs;
    }

    /** Named pipes on Windows, Unix domain sockets in the first existing folder elsewhere. */
    public static Connector systemConnector(String osName, Function<String, String> env) {
        if (osName.toLowerCase(Locale.ROOT).contains("win")) {
            return n -> {
                java.io.RandomAccessFile f = new java.io.RandomAccessFile("\\\\.\\pipe\\discord-ipc-" + n, "rw");
                return new DiscordIpc(Channels.newInputStream(f.getChannel()),
                        Channels.newOutputStream(f.getChannel()), f);
            };
        }
        return n -> {
            Path dir = socketDirs(env).stream().filter(Files::isDirectory).findFirst()
                    .orElseThrow(() -> new IOException("no discord-ipc pipe found"));
            SocketChannel ch = SocketChannel.open(StandardProtocolFamily.UNIX);
            try {
                ch.connect(UnixDomainSocketAddress.of(dir.resolve("discord-ipc-" + n)));
            } catch (IOException e) {
                ch.close();
                throw e;
            }
            return new DiscordIpc(Channels.newInputStream(ch), Channels.newOutputStream(ch), ch);
        };
    }
}

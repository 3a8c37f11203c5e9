package dev.ostrel.testing;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The product service's presence endpoints and content hosting, on 127.0.0.1 only. Answers are
 * set by the test; every request is recorded as "METHOD /path body".
 */
public final class FakeProductService implements AutoCloseable {
    public final List<String> requests = new CopyOnWriteArrayList<>();
    public volatile String challenge = "ostrel:" + "c".repeat(40);
    public volatile String checkAnswer = "{}";
    /** Statuses the next /v1/check requests answer with (200 when empty). */
    public final ConcurrentLinkedQueue<Integer> checkStatuses = new ConcurrentLinkedQueue<>();
    /** Raw text the event stream sends on each connection before it falls silent. */
    public volatile String eventText = "";
    public final AtomicInteger eventConnections = new AtomicInteger();
    public final Map<String, byte[]> files = new ConcurrentHashMap<>();
    /** When on, published emotes are kept per signed-in player, listed in check answers and pushed to streams. */
    public volatile boolean relayEmotes;
    private final Map<String, String> sessionPlayers = new ConcurrentHashMap<>();
    private final Map<String, long[]> emoteTimes = new ConcurrentHashMap<>();
    private final Map<String, String> emoteIds = new ConcurrentHashMap<>();
    private final List<OutputStream> streams = new CopyOnWriteArrayList<>();
    private final HttpServer server;
    private final ExecutorService pool = Executors.newCachedThreadPool(r -> {
        Thread t = new Thread(r, "fake-product-service");
        t.setDaemon(true);
        return t;
    });
    private final AtomicInteger sessions = new AtomicInteger();
    private final AtomicInteger versions = new AtomicInteger();
    private final CountDownLatch closing = new CountDownLatch(1);

    public FakeProductService() throws IOException {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.setExecutor(pool);
        server.createContext("/", this::handle);
        server.start();
    }

    public String base() {
        return "http://127.0.0.1:" + server.getAddress().getPort();
    }

    /** Event streams that are open and receive relayed emotes. */
    public int openStreams() {
        return streams.size();
    }

    public long count(String prefix) {
        return requests.stream().filter(r -> r.startsWith(prefix)).count();
    }

    private void handle(HttpExchange ex) throws IOException {
        String path = ex.getRequestURI().getPath();
        String body = new String(ex.getRequestBody().readAllBytes(), StandardCharsets.UTF_8);
        requests.add(ex.getRequestMethod() + " " + path + (body.isEmpty() ? "" : " " + body));
        switch (path) {
            case "/v1/challenge" -> send(ex, 200, "{\"challenge\":\"" + challenge + "\"}");
            case "/v1/session" -> {
                String token = "s" + sessions.incrementAndGet();
                if (field(body, "uuid") != null) {
                    sessionPlayers.put(token, field(body, "uuid"));
                }
                send(ex, 200, "{\"session\":\"" + token + "\"}");
            }
            case "/v1/check" -> {
                Integer status = checkStatuses.poll();
                String answer = relayEmotes ? withEmotes(checkAnswer) : checkAnswer;
                send(ex, status == null ? 200 : status, status == null || status == 200 ? answer : "{}");
            }
            case "/v1/publish" -> send(ex, 200, "{\"v\":" + versions.incrementAndGet() + "}");
            case "/v1/emote" -> {
                if (relayEmotes) {
                    relay(body);
                }
                send(ex, 200, "{}");
            }
            case "/v1/events" -> events(ex);
            default -> {
                byte[] f = files.get(path);
                if (f == null) {
                    send(ex, 404, "{}");
                } else {
                    ex.sendResponseHeaders(200, f.length);
                    try (OutputStream out = ex.getResponseBody()) {
                        out.write(f);
                    }
                }
            }
        }
    }

    private static String field(String body, String name) {
        try {
            JsonObject o = JsonParser.parseString(body).getAsJsonObject();
            return o.get(name) != null && o.get(name).isJsonPrimitive() ? o.get(name).getAsString() : null;
        } catch (RuntimeException e) {
            return null;
        }
    }

    private JsonObject report(String player, long now) {
        long[] t = emoteTimes.get(player);
        JsonObject r = new JsonObject();
        r.addProperty("id", emoteIds.get(player));
        r.addProperty("ageMs", now - t[0]);
        if (t[1] >= 0) {
            r.addProperty("stoppedAgeMs", now - t[1]);
        }
        return r;
    }

    /** A publish of {"session", "emote": {"id"} | null}: starts or stops that player's emote, then pushes it. */
    private void relay(String body) throws IOException {
        String player = sessionPlayers.get(String.valueOf(field(body, "session")));
        if (player == null) {
            return;
        }
        long now = System.currentTimeMillis();
        JsonObject o = JsonParser.parseString(body).getAsJsonObject();
        if (o.get("emote") instanceof JsonObject e && e.get("id") != null) {
            emoteIds.put(player, e.get("id").getAsString());
            emoteTimes.put(player, new long[] {now, -1});
        } else if (emoteTimes.containsKey(player)) {
            emoteTimes.get(player)[1] = now;
        } else {
            return;
        }
        JsonObject event = report(player, now);
        event.addProperty("uuid", player);
        byte[] text = ("event: emote\ndata: " + event + "\n\n").getBytes(StandardCharsets.UTF_8);
        for (OutputStream out : streams) {
            try {
                out.write(text);
                out.flush();
            } catch (IOException gone) {
                streams.remove(out);
            }
        }
    }

    private String withEmotes(String answer) {
        JsonObject a = JsonParser.parseString(answer).getAsJsonObject();
        JsonObject emotes = new JsonObject();
        long now = System.currentTimeMillis();
        emoteTimes.keySet().forEach(p -> emotes.add(p, report(p, now)));
        a.add("emotes", emotes);
        return a.toString();
    }

    private void events(HttpExchange ex) throws IOException {
        eventConnections.incrementAndGet();
        ex.getResponseHeaders().add("content-type", "text/event-stream");
        ex.sendResponseHeaders(200, 0);
        OutputStream out = ex.getResponseBody();
        out.write(eventText.getBytes(StandardCharsets.UTF_8));
        out.flush();
        streams.add(out);
        try {
            // silent until the client goes away or the fake closes
            closing.await();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
            streams.remove(out);
            try {
                out.close();
            } catch (IOException ignored) {
                // the client already hung up
            }
        }
    }

    private static void send(HttpExchange ex, int status, String text) throws IOException {
        byte[] b = text.getBytes(StandardCharsets.UTF_8);
        ex.getResponseHeaders().add("content-type", "application/json");
        ex.sendResponseHeaders(status, b.length);
        try (OutputStream out = ex.getResponseBody()) {
            out.write(b);
        }
    }

    @Override
    public void close() {
        closing.countDown();
        server.stop(0);
        pool.shutdownNow();
    }
}

package dev.ostrel.testing;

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

    public long count(String prefix) {
        return requests.stream().filter(r -> r.startsWith(prefix)).count();
    }

    private void handle(HttpExchange ex) throws IOException {
        String path = ex.getRequestURI().getPath();
        String body = new String(ex.getRequestBody().readAllBytes(), StandardCharsets.UTF_8);
        requests.add(ex.getRequestMethod() + " " + path + (body.isEmpty() ? "" : " " + body));
        switch (path) {
            case "/v1/challenge" -> send(ex, 200, "{\"challenge\":\"" + challenge + "\"}");
            case "/v1/session" -> send(ex, 200, "{\"session\":\"s" + sessions.incrementAndGet() + "\"}");
            case "/v1/check" -> {
                Integer status = checkStatuses.poll();
                send(ex, status == null ? 200 : status, status == null || status == 200 ? checkAnswer : "{}");
            }
            case "/v1/publish" -> send(ex, 200, "{\"v\":" + versions.incrementAndGet() + "}");
            case "/v1/emote" -> send(ex, 200, "{}");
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

    private void events(HttpExchange ex) throws IOException {
        eventConnections.incrementAndGet();
        ex.getResponseHeaders().add("content-type", "text/event-stream");
        ex.sendResponseHeaders(200, 0);
        OutputStream out = ex.getResponseBody();
        out.write(eventText.getBytes(StandardCharsets.UTF_8));
        out.flush();
        try {
            // silent until the client goes away or the fake closes
            closing.await();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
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

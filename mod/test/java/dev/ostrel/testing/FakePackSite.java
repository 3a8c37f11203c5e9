package dev.ostrel.testing;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import dev.ostrel.client.packs.PackHttp;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * A pack site on loopback: the API under /v2 and every https host under /host/NAME/..., reached through
 * {@link #transport()}, which sends https addresses to this server instead of the network.
 */
public final class FakePackSite implements AutoCloseable {
    /** A canned answer: status, headers, body. */
    public record Answer(int status, Map<String, String> headers, byte[] body) {
        public static Answer json(String json) {
            return new Answer(200, Map.of("content-type", "application/json"), json.getBytes(StandardCharsets.UTF_8));
        }

        public static Answer bytes(byte[] body) {
            return new Answer(200, Map.of(), body);
        }

        public static Answer redirect(String to) {
            return new Answer(302, Map.of("location", to), new byte[0]);
        }
    }

    private final HttpServer server;
    private final Map<String, Answer> answers = new ConcurrentHashMap<>();
    /** Every request as "host path?query" ("api" for the API). */
    public final List<String> requests = new CopyOnWriteArrayList<>();
    public final List<String> userAgents = new CopyOnWriteArrayList<>();

    public FakePackSite() throws IOException {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", this::handle);
        server.start();
    }

    public String api() {
        return "http://127.0.0.1:" + server.getAddress().getPort() + "/v2";
    }

    /** Answers a request to "host path" (query included) or "api path". */
    public FakePackSite on(String hostAndPath, Answer answer) {
        answers.put(hostAndPath, answer);
        return this;
    }

    private void handle(HttpExchange ex) throws IOException {
        String raw = ex.getRequestURI().getRawPath();
        String q = ex.getRequestURI().getRawQuery();
        String key;
        if (raw.startsWith("/host/")) {
            int slash = raw.indexOf('/', 6);
            key = raw.substring(6, slash) + " " + raw.substring(slash);
        } else {
            key = "api " + raw.substring(3);
        }
        if (q != null) {
            key += "?" + q;
        }
        requests.add(key);
        userAgents.add(ex.getRequestHeaders().getFirst("user-agent"));
        Answer a = answers.getOrDefault(key, new Answer(404, Map.of(), new byte[0]));
        a.headers().forEach((k, v) -> ex.getResponseHeaders().add(k, v));
        ex.sendResponseHeaders(a.status(), a.body().length == 0 ? -1 : a.body().length);
        try (OutputStream out = ex.getResponseBody()) {
            out.write(a.body());
        }
    }

    /** The JDK transport, with https addresses sent to this server. */
    public PackHttp.Transport transport() {
        PackHttp.Transport real = PackHttp.jdk();
        int port = server.getAddress().getPort();
        return (uri, ua, timeout) -> {
            URI target = uri;
            if ("https".equalsIgnoreCase(uri.getScheme())) {
                target = URI.create("http://127.0.0.1:" + port + "/host/" + uri.getHost() + uri.getRawPath()
                        + (uri.getRawQuery() == null ? "" : "?" + uri.getRawQuery()));
            }
            return real.get(target, ua, timeout);
        };
    }

    @Override
    public void close() {
        server.stop(0);
    }
}

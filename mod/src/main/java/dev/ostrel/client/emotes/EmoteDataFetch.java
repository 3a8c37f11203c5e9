package dev.ostrel.client.emotes;

import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.concurrent.Executor;
import java.util.function.Supplier;

/**
 * The emote-data download leg of the presence client: GET of the data path with the presence session,
 * answered to the store as accept (200) or denied (0 without a session, the status, -1 on an error).
 */
public final class EmoteDataFetch {
    public static final int MAX_BYTES = 4 * 1024 * 1024;

    private final HttpClient http;
    private final Supplier<String> base;
    private final Supplier<String> session;
    private final Executor worker;

    public EmoteDataFetch(HttpClient http, Supplier<String> base, Supplier<String> session, Executor worker) {
        this.http = http;
        this.base = base;
        this.session = session;
        this.worker = worker;
    }

    /** The request path: the given one when it begins with "/v1/", else the default path of the id. */
    public static String requestPath(String id, String path) {
        return path != null && path.startsWith("/v1/") ? path : "/v1/emote-data/" + id;
    }

    public void fetch(String id, String path, EmoteData store) {
        worker.execute(() -> run(id, path, store));
    }

    private void run(String id, String path, EmoteData store) {
        String b = base.get(), s = session.get();
        if (b == null || b.isEmpty() || s == null || s.isEmpty()) {
            store.denied(id, 0);
            return;
        }
        try {
            HttpRequest req = HttpRequest.newBuilder(URI.create(b + requestPath(id, path)))
                    .timeout(Duration.ofSeconds(20)).header("x-brunde-session", s).GET().build();
            HttpResponse<java.io.InputStream> res = http.send(req, HttpResponse.BodyHandlers.ofInputStream());
            byte[] body;
            try (java.io.InputStream in = res.body()) {
                if (res.statusCode() != 200) {
                    store.denied(id, res.statusCode());
                    return;
                }
                body = in.readNBytes(MAX_BYTES + 1);
            }
            if (body.length > MAX_BYTES) {
                store.denied(id, -1);
                return;
            }
            store.accept(id, new String(body, StandardCharsets.UTF_8));
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            store.denied(id, -1);
        } catch (Exception e) {
            store.denied(id, -1);
        }
    }
}

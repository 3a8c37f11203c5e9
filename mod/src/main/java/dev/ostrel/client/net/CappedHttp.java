package dev.ostrel.client.net;

import java.io.IOException;
import java.io.InputStream;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.time.Duration;
import java.util.Arrays;
import java.util.Map;

/** HTTP requests whose answers are read in pieces and refused as soon as they pass a cap. */
public final class CappedHttp {
    public record Response(int status, byte[] body) {}

    /** An answer that grew past its cap. */
    public static final class TooLarge extends IOException {
        public TooLarge(String message) {
            super(message);
        }
    }

    private final HttpClient client;

    public CappedHttp(Duration connectTimeout) {
        this.client = HttpClient.newBuilder().connectTimeout(connectTimeout)
                .followRedirects(HttpClient.Redirect.NEVER).build();
    }

    public HttpClient client() {
        return client;
    }

    public Response send(String method, String url, Map<String, String> headers, String jsonBody, Duration timeout,
            long cap, int piece, String capText) throws IOException, InterruptedException {
        HttpRequest.Builder b = HttpRequest.newBuilder(URI.create(url)).timeout(timeout);
        headers.forEach(b::header);
        if (jsonBody != null) {
            b.header("content-type", "application/json");
            b.method(method, HttpRequest.BodyPublishers.ofString(jsonBody));
        } else {
            b.method(method, HttpRequest.BodyPublishers.noBody());
        }
        HttpResponse<InputStream> r = client.send(b.build(), HttpResponse.BodyHandlers.ofInputStream());
        try (InputStream in = r.body()) {
            return new Response(r.statusCode(), read(in, cap, piece, capText));
        }
    }

    /** Reads at most {@code cap} bytes; one more fails with the text. */
    public static byte[] read(InputStream in, long cap, int piece, String capText) throws IOException {
        byte[] out = new byte[Math.min(piece, (int) Math.min(Integer.MAX_VALUE - 8, cap + 1))];
        int n = 0;
        byte[] buf = new byte[piece];
        int r;
        while ((r = in.read(buf)) > 0) {
            if ((long) n + r > cap) {
                throw new TooLarge(capText);
            }
            if (n + r > out.length) {
                out = Arrays.copyOf(out, (int) Math.min(cap + 1, Math.max((long) out.length * 2, n + r)));
            }
            System.arraycopy(buf, 0, out, n, r);
            n += r;
        }
        return Arrays.copyOf(out, n);
    }
}

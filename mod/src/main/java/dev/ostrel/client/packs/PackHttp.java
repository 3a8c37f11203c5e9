package dev.ostrel.client.packs;

import com.google.gson.JsonElement;
import com.google.gson.JsonParser;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.Locale;
import java.util.Optional;
import java.util.function.Predicate;

/**
 * HTTP for the pack browsers and icons. Redirects are followed here, one hop at a time, so every hop's
 * address passes the same check as the first one.
 */
public final class PackHttp {
    public static final String DEFAULT_API = "https://api.modrinth.com/v2";
    public static final String CDN_HOST = "cdn.modrinth.com";
    public static final String SITE_DOMAIN = "modrinth.com";
    public static final String CONTACT = "support@ostrel.dev";
    public static final int MAX_BODY = 8_388_608;
    static final int MAX_REDIRECTS = 5;

    /** One request, no redirects followed: status, headers and a body stream. */
    public interface Transport {
        Response get(URI uri, String userAgent, Duration timeout) throws IOException;
    }

    public interface Response extends AutoCloseable {
        int status();

        Optional<String> header(String name);

        long contentLength();

        InputStream body() throws IOException;

        @Override
        void close();
    }

    /** The JDK client: connects within 10 s, never follows redirects by itself. */
    public static Transport jdk() {
        HttpClient client = HttpClient.newBuilder().followRedirects(HttpClient.Redirect.NEVER)
                .connectTimeout(Duration.ofSeconds(10)).build();
        return (uri, ua, timeout) -> {
            HttpRequest req = HttpRequest.newBuilder(uri).timeout(timeout).header("user-agent", ua).GET().build();
            HttpResponse<InputStream> r;
            try {
                r = client.send(req, HttpResponse.BodyHandlers.ofInputStream());
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                throw new IOException("interrupted");
            }
            HttpResponse<InputStream> resp = r;
            return new Response() {
                public int status() {
                    return resp.statusCode();
                }

                public Optional<String> header(String name) {
                    return resp.headers().firstValue(name);
                }

                public long contentLength() {
                    return resp.headers().firstValueAsLong("content-length").orElse(-1);
                }

                public InputStream body() {
                    return resp.body();
                }

                public void close() {
                    try {
                        resp.body().close();
                    } catch (IOException ignored) {
                        // nothing left to read
                    }
                }
            };
        };
    }

    private final Transport transport;
    private final String userAgent;

    public PackHttp(Transport transport, String modVersion) {
        this.transport = transport;
        this.userAgent = "OstrelMod/" + (modVersion == null || modVersion.isBlank() ? "dev" : modVersion)
                + " (brunde-client; contact: " + CONTACT + ")";
    }

    public String userAgent() {
        return userAgent;
    }

    static boolean loopbackHost(String host) {
        return host != null && (host.equals("localhost") || host.equals("127.0.0.1") || host.equals("[::1]")
                || host.equals("::1"));
    }

    /** The API base from `ostrel.modrinth` or the built-in one; trimmed, one trailing "/" removed. */
    public static String apiBase(String property) {
        String base = property == null || property.isBlank() ? DEFAULT_API : property.trim();
        return base.endsWith("/") ? base.substring(0, base.length() - 1) : base;
    }

    /** https, or a loopback host for a local test site. */
    public static boolean allowedEndpoint(String url) {
        try {
            URI u = URI.create(url);
            if (u.getScheme() != null && u.getScheme().toLowerCase(Locale.ROOT).equals("https")) {
                return u.getHost() != null;
            }
            return u.getScheme() != null && u.getScheme().toLowerCase(Locale.ROOT).equals("http")
                    && loopbackHost(u.getHost());
        } catch (IllegalArgumentException e) {
            return false;
        }
    }

    /** https on the site's CDN host or a host under the site's domain. */
    public static boolean onCdn(String url) {
        try {
            URI u = URI.create(url);
            if (u.getScheme() == null || !u.getScheme().equalsIgnoreCase("https") || u.getHost() == null
                    || u.getUserInfo() != null) {
                return false;
            }
            String host = u.getHost().toLowerCase(Locale.ROOT);
            return host.equals(CDN_HOST) || host.endsWith("." + SITE_DOMAIN);
        } catch (IllegalArgumentException e) {
            return false;
        }
    }

    /** Opens a URL, following up to 5 redirects whose targets pass {@code allowed}; the answer is 200. */
    public Response open(String url, Duration timeout, Predicate<String> allowed, String refusal) throws IOException {
        URI uri = URI.create(url);
        for (int hop = 0; ; hop++) {
            if (!allowed.test(uri.toString())) {
                throw new IOException(refusal + uri);
            }
            Response r = transport.get(uri, userAgent, timeout);
            int s = r.status();
            if (s == 301 || s == 302 || s == 303 || s == 307 || s == 308) {
                Optional<String> loc = r.header("location");
                r.close();
                if (loc.isEmpty() || hop >= MAX_REDIRECTS) {
                    throw new IOException(uri + " -> " + s);
                }
                uri = uri.resolve(loc.get().trim());
                continue;
            }
            return r;
        }
    }

    /** GET of an API address: 200, at most 8 MiB, UTF-8 JSON. */
    public JsonElement json(String url) throws IOException {
        try (Response r = open(url, Duration.ofSeconds(15), PackHttp::allowedEndpoint,
                "refusing non-https Modrinth endpoint: ")) {
            if (r.status() != 200) {
                throw new IOException(url + " -> " + r.status());
            }
            byte[] body = readCapped(r.body(), MAX_BODY, url + " response exceeds " + MAX_BODY + " bytes");
            try {
                return JsonParser.parseString(new String(body, StandardCharsets.UTF_8));
            } catch (RuntimeException e) {
                throw new IOException("bad JSON from " + url);
            }
        }
    }

    static byte[] readCapped(InputStream in, int max, String message) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buf = new byte[8192];
        int n;
        while ((n = in.read(buf)) > 0) {
            if (out.size() + n > max) {
                throw new IOException(message);
            }
            out.write(buf, 0, n);
        }
        return out.toByteArray();
    }
}

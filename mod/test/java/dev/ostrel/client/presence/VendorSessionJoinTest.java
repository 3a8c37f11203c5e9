package dev.ostrel.client.presence;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import com.sun.net.httpserver.HttpServer;
import dev.ostrel.client.net.CappedHttp;
import java.io.IOException;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.List;
import java.util.UUID;
import java.util.concurrent.CopyOnWriteArrayList;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/** The session join against a stand-in of the vendor's session service on loopback. */
class VendorSessionJoinTest {
    private static final UUID PROFILE = UUID.fromString("0f6f4a3c-5c5e-4b7a-9f0e-2a8e3d1b4c6d");
    private static final String TOKEN = "secret-token-value";

    private HttpServer server;
    private final List<String> requests = new CopyOnWriteArrayList<>();
    private volatile int status = 204;

    @BeforeEach
    void start() throws IOException {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/session/minecraft/join", ex -> {
            String body = new String(ex.getRequestBody().readAllBytes(), StandardCharsets.UTF_8);
            requests.add(ex.getRequestMethod() + " " + ex.getRequestHeaders().getFirst("content-type") + " " + body);
            ex.sendResponseHeaders(status, status == 204 ? -1 : 0);
            ex.close();
        });
        server.start();
    }

    @AfterEach
    void stop() {
        server.stop(0);
    }

    private VendorSessionJoin join() {
        return new VendorSessionJoin("http://127.0.0.1:" + server.getAddress().getPort() + "/session/minecraft/join",
                new CappedHttp(Duration.ofSeconds(30)));
    }

    @Test
    void postsTheTokenTheUndashedProfileAndTheServerId() throws IOException {
        join().join(PROFILE, TOKEN, "ostrel:abc");
        assertEquals(1, requests.size());
        String[] parts = requests.get(0).split(" ", 3);
        assertEquals("POST", parts[0]);
        assertEquals("application/json", parts[1]);
        JsonObject body = JsonParser.parseString(parts[2]).getAsJsonObject();
        assertEquals(TOKEN, body.get("accessToken").getAsString());
        assertEquals("0f6f4a3c5c5e4b7a9f0e2a8e3d1b4c6d", body.get("selectedProfile").getAsString());
        assertEquals("ostrel:abc", body.get("serverId").getAsString());
    }

    /** Only a 204 proves the join; the failure names the status and never the token. */
    @ParameterizedTest
    @ValueSource(ints = {200, 403, 429, 500})
    void anyOtherAnswerFailsWithoutTheToken(int answer) {
        status = answer;
        IOException e = assertThrows(IOException.class, () -> join().join(PROFILE, TOKEN, "ostrel:abc"));
        assertEquals("session join -> " + answer, e.getMessage());
        assertFalse(e.getMessage().contains(TOKEN));
    }

    @Test
    void withoutATokenNothingIsSent() {
        for (String token : new String[] {null, "", " "}) {
            assertThrows(IOException.class, () -> join().join(PROFILE, token, "ostrel:abc"));
        }
        assertTrue(requests.isEmpty(), requests.toString());
    }
}

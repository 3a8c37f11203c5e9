package dev.ostrel.client.presence;

import com.google.gson.JsonObject;
import dev.ostrel.client.net.CappedHttp;
import java.io.IOException;
import java.io.InterruptedIOException;
import java.time.Duration;
import java.util.Map;
import java.util.UUID;

/**
 * The game vendor's session join, the call a multiplayer server asks a client to make before it lets the client
 * in: the account's access token, its profile id and the server id, posted to the vendor's session service
 * over TLS. Only a 204 answer proves the join; anything else fails with the status alone (the token is never
 * put into a message).
 */
public final class VendorSessionJoin implements PresenceClient.SessionJoin {
    static final String JOIN_URL = "https://sessionserver.mojang.com/session/minecraft/join";
    private static final Duration TIMEOUT = Duration.ofSeconds(10);
    private static final long MAX_ANSWER = 65_536;

    private final String url;
    private final CappedHttp http;

    public VendorSessionJoin() {
        this(JOIN_URL, new CappedHttp(TIMEOUT));
    }

    VendorSessionJoin(String url, CappedHttp http) {
        this.url = url;
        this.http = http;
    }

    @Override
    public void join(UUID profileId, String accessToken, String serverId) throws IOException {
        if (profileId == null || accessToken == null || accessToken.isBlank() || serverId == null) {
            throw new IOException("no account to prove the session join with");
        }
        JsonObject body = new JsonObject();
        body.addProperty("accessToken", accessToken);
        body.addProperty("selectedProfile", profileId.toString().replace("-", ""));
        body.addProperty("serverId", serverId);
        CappedHttp.Response r;
        try {
            r = http.send("POST", url, Map.of(), body.toString(), TIMEOUT, MAX_ANSWER, 4096,
                    "session service answer exceeds " + MAX_ANSWER + " bytes");
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new InterruptedIOException("session join interrupted");
        }
        if (r.status() != 204) {
            throw new IOException("session join -> " + r.status());
        }
    }
}

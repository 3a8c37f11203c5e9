package dev.ostrel.client.presence;

import java.util.UUID;

/** Which product users are hosting a world. */
public final class PlayTogether {
    private PlayTogether() {}

    public static boolean isHosting(UUID id) {
        return id != null && OstrelPresence.hosting().isHosting(id);
    }
}

package dev.ostrel.client.emotes;

import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/** Which emotes have no clip document, and the format of each fetch in flight. */
final class EmoteFormatRoute {
    private final Set<String> noClip = ConcurrentHashMap.newKeySet();
    private final Map<String, Integer> inFlight = new ConcurrentHashMap<>();

    boolean lacksClip(String id) {
        return noClip.contains(id);
    }

    void markNoClip(String id) {
        noClip.add(id);
    }

    void begin(String id, int format) {
        inFlight.put(id, format);
    }

    /** The format of the fetch in flight, 1 when none is known. */
    int format(String id) {
        return inFlight.getOrDefault(id, 1);
    }

    void end(String id) {
        inFlight.remove(id);
    }
}

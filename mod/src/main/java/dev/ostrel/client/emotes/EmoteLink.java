package dev.ostrel.client.emotes;

import java.util.Map;
import java.util.UUID;

/**
 * What emotes need of the presence client. Outgoing: the emote the player is playing (published with the
 * next flush) and emote-data downloads, whose answers come back through {@link EmoteData#accept} and
 * {@link EmoteData#denied}. Incoming: each full presence answer's "emotes" map goes to
 * {@link dev.ostrel.client.emotes.engine.RemoteEmotes#sync}, each pushed emote change to
 * {@link dev.ostrel.client.emotes.engine.RemoteEmotes#applyPush}, and a lost connection to its clear.
 */
public interface EmoteLink {
    /** The player's emote id, or null when it stopped. */
    void publishEmote(String emoteId);

    /** Downloads an emote document with the presence session; the path begins with "/v1/". */
    void fetchEmoteData(String emoteId, String path);

    /** One entry of the full answer's "emotes" map: ids, ageMs and stoppedAgeMs (-1 while running). */
    record Report(String id, long ageMs, long stoppedAgeMs) {}

    /** The shape of a full answer's emotes as the sync takes it. */
    interface Answer {
        Map<UUID, Report> emotes();
    }

    EmoteLink NONE = new EmoteLink() {
        @Override
        public void publishEmote(String emoteId) {}

        @Override
        public void fetchEmoteData(String emoteId, String path) {}
    };
}

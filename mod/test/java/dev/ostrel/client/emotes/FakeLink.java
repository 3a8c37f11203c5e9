package dev.ostrel.client.emotes;

import java.util.ArrayList;
import java.util.List;

/** Records what the emote side asks of the presence client. */
final class FakeLink implements EmoteLink {
    final List<String> published = new ArrayList<>();
    final List<String> fetches = new ArrayList<>();

    @Override
    public void publishEmote(String emoteId) {
        published.add(emoteId);
    }

    @Override
    public void fetchEmoteData(String emoteId, String path) {
        fetches.add(emoteId + " " + path);
    }
}

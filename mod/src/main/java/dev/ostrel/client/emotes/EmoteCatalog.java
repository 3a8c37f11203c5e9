package dev.ostrel.client.emotes;

import dev.ostrel.client.emotes.anim.EmotePose;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Function;

/** The known emotes and their descriptions; both maps are replaced whole on each manifest. */
public final class EmoteCatalog {
    private record State(Map<String, Emote> emotes, Map<String, EmoteMeta> metas) {}

    private volatile State state;
    private final Function<String, EmotePose.Choreography> dataChoreography;

    /** dataChoreography gives the choreography of an emote animated from downloaded data. */
    public EmoteCatalog(Function<String, EmotePose.Choreography> dataChoreography) {
        this.dataChoreography = dataChoreography;
        this.state = new State(Map.of(), Map.of());
        applyManifest(BuiltinEmotes.DESCRIPTIONS);
    }

    public void applyManifest(List<EmoteMeta> descriptions) {
        State previous = state;
        Map<String, Emote> emotes = new LinkedHashMap<>();
        Map<String, EmoteMeta> metas = new LinkedHashMap<>();
        for (EmoteMeta d : descriptions) {
            if (d == null || d.id() == null || d.id().isBlank() || metas.containsKey(d.id())) {
                continue;
            }
            metas.put(d.id(), d);
            Emote builtin = BuiltinEmotes.EMOTES.get(d.id());
            if (builtin != null) {
                emotes.put(d.id(), builtin);
                continue;
            }
            Emote old = previous.emotes.get(d.id());
            if (old != null && d.equals(previous.metas.get(d.id()))) {
                emotes.put(d.id(), old);
            } else {
                emotes.put(d.id(), new Emote(d.id(), d.name(), d.category(), d.loops(), d.durationTicks(), d.autoWalk(),
                        dataChoreography.apply(d.id())));
            }
        }
        for (Map.Entry<String, Emote> b : BuiltinEmotes.EMOTES.entrySet()) {
            emotes.putIfAbsent(b.getKey(), b.getValue());
        }
        state = new State(Collections.unmodifiableMap(emotes), Collections.unmodifiableMap(metas));
    }

    public Emote byId(String id) {
        return id == null ? null : state.emotes.get(id);
    }

    /** Every emote in catalogue order. */
    public List<Emote> all() {
        return new ArrayList<>(state.emotes.values());
    }

    public List<String> ids() {
        return new ArrayList<>(state.emotes.keySet());
    }

    public EmoteMeta meta(String id) {
        return id == null ? null : state.metas.get(id);
    }

    public boolean isBuiltin(String id) {
        return BuiltinEmotes.EMOTES.containsKey(id);
    }

    public boolean available(String id) {
        if (isBuiltin(id)) {
            return true;
        }
        EmoteMeta m = meta(id);
        return m != null && m.available();
    }

    public String release(String id) {
        EmoteMeta m = meta(id);
        return m == null ? null : m.release();
    }
}

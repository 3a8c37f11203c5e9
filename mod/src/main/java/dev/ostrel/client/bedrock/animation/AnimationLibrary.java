package dev.ostrel.client.bedrock.animation;

import dev.ostrel.client.molang.MolangParser;
import java.util.Collection;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Optional;

/** Animations by name, in insertion order, compiled with one Molang parser. */
public final class AnimationLibrary {
    private final Map<String, Animation> byName = new LinkedHashMap<>();
    private final MolangParser molang;

    public AnimationLibrary() {
        this(MolangParser.defaultParser());
    }

    public AnimationLibrary(MolangParser molang) {
        this.molang = molang;
    }

    public AnimationLibrary load(String json, String source) {
        Map<String, Animation> parsed = BedrockAnimationParser.parse(json, source, molang);
        for (Animation a : parsed.values()) {
            Animation other = byName.get(a.name());
            if (other != null) {
                throw new AnimationParseException(a.source() + ": animation \"" + a.name()
                        + "\" is already defined in " + other.source());
            }
        }
        parsed.values().forEach(this::add);
        return this;
    }

    public void add(Animation animation) {
        Animation other = byName.get(animation.name());
        if (other != null) {
            throw new AnimationParseException(animation.source() + ": animation \"" + animation.name()
                    + "\" is already defined in " + other.source());
        }
        byName.put(animation.name(), animation);
    }

    public Optional<Animation> find(String name) {
        return Optional.ofNullable(byName.get(name));
    }

    public Animation get(String name) {
        Animation a = byName.get(name);
        if (a == null) {
            throw new AnimationParseException("no animation \"" + name + "\" \u2014 known: "
                    + (byName.isEmpty() ? "(none)" : String.join(", ", byName.keySet())));
        }
        return a;
    }

    public Collection<Animation> all() {
        return Collections.unmodifiableCollection(byName.values());
    }

    public int size() {
        return byName.size();
    }

    public MolangParser molang() {
        return molang;
    }
}

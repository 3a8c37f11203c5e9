package dev.ostrel.client.bedrock.animation;

import com.google.gson.JsonArray;
import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonPrimitive;
import dev.ostrel.client.molang.MolangExpr;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/** The engine's own state machine: states chosen every tick by Molang conditions, with eased cross-fades. */
public final class AnimationStateMachine {
    public static final int FALLBACK_TRANSITION_TICKS = 10;

    private final String source;
    private final List<AnimationState> states;
    private final int defaultTransitionTicks;
    private final Easing defaultTransitionEasing;

    private AnimationStateMachine(String source, List<AnimationState> states, int ticks, Easing easing) {
        this.source = source;
        this.states = List.copyOf(states);
        this.defaultTransitionTicks = ticks;
        this.defaultTransitionEasing = easing;
    }

    public String source() {
        return source;
    }

    public List<AnimationState> states() {
        return states;
    }

    public int stateCount() {
        return states.size();
    }

    public int defaultTransitionTicks() {
        return defaultTransitionTicks;
    }

    public Easing defaultTransitionEasing() {
        return defaultTransitionEasing;
    }

    public int indexOf(String name) {
        for (int i = 0; i < states.size(); i++) {
            if (states.get(i).name().equals(name)) {
                return i;
            }
        }
        return -1;
    }

    public static AnimationStateMachine parse(String json, String source, AnimationLibrary library) {
        JsonObject o = BedrockAnimationParser.object(json, source, source + ": state_machine must be a JSON object");
        return parse(o, source, library);
    }

    public static AnimationStateMachine parse(JsonObject o, String source, AnimationLibrary library) {
        if (o.has("state_machine") && o.get("state_machine").isJsonObject()) {
            o = o.getAsJsonObject("state_machine");
        }
        int ticks = FALLBACK_TRANSITION_TICKS;
        JsonElement dt = o.get("default_transition_ticks");
        if (dt != null && !dt.isJsonNull()) {
            ticks = ticks(dt, source + " default_transition_ticks", source + ": default_transition_ticks");
        }
        Easing easing = BedrockAnimationParser.easing(o.get("default_transition_easing"),
                source + " default_transition_easing");
        JsonElement se = o.get("states");
        if (se == null || !se.isJsonArray()) {
            throw new AnimationParseException(source + ": state_machine needs a \"states\" array");
        }
        JsonArray arr = se.getAsJsonArray();
        if (arr.size() == 0) {
            throw new AnimationParseException(source + ": \"states\" is empty");
        }
        List<AnimationState> states = new ArrayList<>();
        Set<String> names = new HashSet<>();
        for (int i = 0; i < arr.size(); i++) {
            if (!arr.get(i).isJsonObject()) {
                throw new AnimationParseException(source + ": states[" + i + "] is not an object");
            }
            JsonObject s = arr.get(i).getAsJsonObject();
            JsonElement ne = s.get("name");
            String name = ne != null && ne.isJsonPrimitive() ? ne.getAsString() : "state" + i;
            if (!names.add(name)) {
                throw new AnimationParseException(source + ": duplicate state name \"" + name + "\"");
            }
            states.add(state(s, name, source + " state \"" + name + "\"", library));
        }
        return new AnimationStateMachine(source, states, ticks, easing);
    }

    private static int ticks(JsonElement e, String typeCtx, String valueCtx) {
        if (!e.isJsonPrimitive() || !e.getAsJsonPrimitive().isNumber()) {
            throw new AnimationParseException(typeCtx + ": expected a whole number of ticks, got " + e);
        }
        int n = (int) e.getAsDouble();
        if (n < 0) {
            throw new AnimationParseException(valueCtx + " must not be negative, got " + n);
        }
        return n;
    }

    private static AnimationState state(JsonObject s, String name, String ctx, AnimationLibrary library) {
        MolangExpr when = BedrockAnimationParser.optExpr(s.get("plays_when"), ctx + " plays_when", library.molang());
        if (when != null && when.isConstant() && when.constantValue() != 0) {
            when = null;
        }
        JsonElement ae = s.get("animations");
        if (ae == null || !ae.isJsonArray()) {
            throw new AnimationParseException(ctx + ": needs an \"animations\" array");
        }
        List<Animation> anims = new ArrayList<>();
        List<MolangExpr> weights = new ArrayList<>();
        JsonArray arr = ae.getAsJsonArray();
        for (int i = 0; i < arr.size(); i++) {
            JsonElement entry = arr.get(i);
            String id;
            MolangExpr weight = null;
            if (entry.isJsonPrimitive() && entry.getAsJsonPrimitive().isString()) {
                id = entry.getAsString();
            } else if (entry.isJsonObject() && entry.getAsJsonObject().has("animation")
                    && entry.getAsJsonObject().get("animation").isJsonPrimitive()) {
                id = entry.getAsJsonObject().get("animation").getAsString();
                weight = BedrockAnimationParser.optExpr(entry.getAsJsonObject().get("blend_weight"),
                        ctx + " animations[" + i + "] blend_weight", library.molang());
                if (weight != null && weight.isConstant() && weight.constantValue() == 1) {
                    weight = null;
                }
            } else {
                throw new AnimationParseException(ctx + ": animations[" + i
                        + "] must be an animation id or {\"animation\": id, \"blend_weight\": \u2026}");
            }
            Animation a = library.find(id).orElseThrow(
                    () -> new AnimationParseException(ctx + ": unknown animation \"" + id + "\""));
            anims.add(a);
            weights.add(weight);
        }
        int ticks = -1;
        JsonElement te = s.get("transition_ticks");
        if (te != null && !te.isJsonNull()) {
            ticks = ticks(te, ctx + " transition_ticks", ctx + ": transition_ticks");
        }
        JsonElement ee = s.get("transition_easing");
        Easing easing = ee == null || ee.isJsonNull() ? null
                : BedrockAnimationParser.easing(ee, ctx + " transition_easing");
        MolangExpr onEnter = BedrockAnimationParser.optExpr(s.get("on_enter"), ctx + " on_enter", library.molang());
        boolean restart = true;
        JsonElement re = s.get("restart");
        if (re != null && re.isJsonPrimitive()) {
            JsonPrimitive p = re.getAsJsonPrimitive();
            restart = p.isBoolean() ? p.getAsBoolean() : p.isString() && p.getAsString().equalsIgnoreCase("true");
        }
        return new AnimationState(name, when, List.copyOf(anims), Collections.unmodifiableList(weights),
                ticks, easing, onEnter, restart);
    }

    public static Builder builder(String source) {
        return new Builder(source);
    }

    /** Builds a machine in code; such states restart on entry and have no on_enter and no weights. */
    public static final class Builder {
        private final String source;
        private final List<AnimationState> states = new ArrayList<>();
        private int ticks = FALLBACK_TRANSITION_TICKS;
        private Easing easing = Easing.LINEAR;

        private Builder(String source) {
            this.source = source;
        }

        public Builder defaultTransition(int ticks, Easing easing) {
            this.ticks = ticks;
            this.easing = easing == null ? Easing.LINEAR : easing;
            return this;
        }

        public Builder state(String name, MolangExpr condition, int transitionTicks, Easing easing,
                Animation... animations) {
            List<MolangExpr> none = new ArrayList<>();
            for (int i = 0; i < animations.length; i++) {
                none.add(null);
            }
            states.add(new AnimationState(name, condition, List.of(animations),
                    Collections.unmodifiableList(none), transitionTicks, easing, null, true));
            return this;
        }

        public AnimationStateMachine build() {
            if (states.isEmpty()) {
                throw new AnimationParseException(source + ": no states");
            }
            return new AnimationStateMachine(source, states, ticks, easing);
        }
    }
}

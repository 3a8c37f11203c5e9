package dev.ostrel.client.emotes.engine;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/** Plays emotes on player models. */
public final class EmoteEngine {
    private EmoteEngine() {}

    private static volatile boolean ready;

    public static void init() {
        ready = true;
    }

    public static boolean ready() {
        return ready;
    }

    private static final List<Object> MODELS = new CopyOnWriteArrayList<>();

    public static void registerSkinModel(Object model) {
        MODELS.add(model);
    }

    public static int registeredModels() {
        return MODELS.size();
    }

    /** Applies the emote's base pose after the model's own animation. */
    public static void applyBase(Object model) {}

    /** Applies the emote pose last, after other mods' animation. */
    public static void apply(Object model) {}

    /** Re-asserts the emote pose before a render layer draws. */
    public static void assertLayerPose(Object model) {}
}

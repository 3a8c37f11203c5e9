package dev.ostrel.client.emotes.render;

import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteModel;
import dev.ostrel.client.emotes.engine.EmoteRenderState;
import java.util.function.IntPredicate;

/**
 * Keeps the entity-model mod from fighting emotes over the player pose: it pauses its own animation for
 * emoting players and, before each layer, gets a biped pose captured from the emote-posed model.
 */
public final class EmfEmoteCompat {
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** The entity-model mod as reached through its animation API and render-state accessors. */
    public interface Port {
        boolean installed();

        /** Registers "pause for this entity id"; false when the mod refused it. */
        boolean registerPauseCondition(IntPredicate pauseEntity) throws Exception;

        /** Resolves the biped-pose accessors once; throws when they are not there. */
        void armBipedAccess() throws Exception;

        /** Replaces the state's stored biped pose with one captured from the model. */
        void replaceBipedPose(EmoteRenderState state, EmoteModel model) throws Exception;

        boolean hasBipedPose(EmoteRenderState state);
    }

    private final Port port;
    private final EmoteEngine engine;
    private volatile boolean recapture;

    public EmfEmoteCompat(Port port, EmoteEngine engine) {
        this.port = port;
        this.engine = engine;
    }

    /** At start: the pause condition and the biped-pose access; silent when the mod is absent. */
    public void start(IntPredicate drivenByEmote) {
        if (port == null || !port.installed()) {
            return;
        }
        try {
            boolean ok = port.registerPauseCondition(drivenByEmote);
            LOG.info("Ostrel: EMF pause condition {} (emotes own the player pose)", ok ? "registered" : "REFUSED");
        } catch (Exception | LinkageError e) {
            LOG.warn("Ostrel: EMF emote handoff unavailable");
            return;
        }
        try {
            port.armBipedAccess();
            recapture = true;
            LOG.info("Ostrel: EMF biped-pose access armed");
            engine.setLayerPoseListener(this::recapture);
        } catch (Exception | LinkageError e) {
            recapture = false;
        }
    }

    void recapture(EmoteModel model, EmoteRenderState state) {
        if (!recapture) {
            return;
        }
        try {
            port.replaceBipedPose(state, model);
        } catch (Exception | LinkageError e) {
            // Any failure switches the recapture off for the session.
            recapture = false;
        }
    }

    public boolean recapturing() {
        return recapture;
    }

    public boolean hasBipedPose(EmoteRenderState state) {
        return port != null && port.installed() && port.hasBipedPose(state);
    }
}

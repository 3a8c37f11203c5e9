package dev.ostrel.client.hook;

import dev.ostrel.client.api.cosmetics.WearerState;
import dev.ostrel.client.cosmetics.OstrelCosmeticsLayer;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteRenderState;
import dev.ostrel.client.emotes.render.EmoteMeshLayer;
import dev.ostrel.client.platform.RenderSubmission;

/**
 * The cosmetics and the clip emotes drawn on every player of the level through the render port's pass
 * over the level's players: each player's worn pieces and, while it emotes, its emote's props and
 * particles. The emote's skinned mesh needs the player's skin texture, which the pass does not have, so
 * it is left out there.
 */
public final class PlayerPass {
    private PlayerPass() {}

    /** Attaches the pass; false where the game gives no pass over the level's players. */
    public static boolean attach(RenderSubmission render) {
        OstrelCosmeticsLayer cosmetics = OstrelCosmeticsLayer.standard();
        EmoteMeshLayer[] emotes = {null};
        EmoteEngine[] emoteEngine = {null};
        return render.eachPlayer(frame -> {
            EmoteEngine engine = EmoteEngine.current();
            boolean emoting = engine != null && engine.v2Avatar(frame.entityId()) != null
                    && engine.v2Avatar(frame.entityId()).playing();
            cosmetics.submit(frame.pose(), frame.collector(), frame.light(),
                    new WearerState(frame.entityId(), frame.x(), frame.y(), frame.z(), frame.bodyYaw(), false, emoting,
                            0, null),
                    new OstrelCosmeticsLayer.Wearer(frame.playerId(), false, false, null));
            if (emoting) {
                if (emoteEngine[0] != engine) {
                    emoteEngine[0] = engine;
                    emotes[0] = new EmoteMeshLayer(engine);
                }
                emotes[0].submit(frame.pose(), frame.collector(), state(frame), null);
            }
        });
    }

    private static EmoteRenderState state(RenderSubmission.PlayerFrame frame) {
        return new EmoteRenderState() {
            @Override
            public int entityId() {
                return frame.entityId();
            }

            @Override
            public float ageInTicks() {
                return frame.ageInTicks();
            }

            @Override
            public float partialTick() {
                return frame.partialTick();
            }

            @Override
            public boolean slim() {
                return false;
            }

            @Override
            public int light() {
                return frame.light();
            }
        };
    }
}

package dev.ostrel.client.presence;

import com.google.gson.JsonObject;
import dev.ostrel.client.analytics.SessionSummary;
import dev.ostrel.client.avatar.AvatarContext;
import dev.ostrel.client.avatar.AvatarContexts;
import dev.ostrel.client.avatar.AvatarQuery;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import dev.ostrel.client.emotes.EmoteData;
import dev.ostrel.client.emotes.EmoteLink;
import dev.ostrel.client.emotes.EmoteMeta;
import dev.ostrel.client.emotes.EmoteReports;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.emotes.engine.EmoteHost;
import dev.ostrel.client.net.CappedHttp;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.store.ContentManifest;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.UUID;
import java.util.concurrent.Executor;

/**
 * Joins the emote engine to the presence client: what the player plays goes out with the presence
 * session, other players' reports drive the engine's remote runs, the signed manifest feeds the emote
 * catalogue, the wheel lives in cosmetics.json and the avatar queries read the engine.
 */
public final class PresenceEmotes {
    private PresenceEmotes() {}

    /** The owner and option name of the stored emote wheel in cosmetics.json. */
    public static final String WHEEL_OWNER = "emotes", WHEEL_OPTION = "wheel";

    /** The engine's way out: publishes and downloads through the running presence client. */
    public static final EmoteLink LINK = new EmoteLink() {
        @Override
        public void publishEmote(String emoteId) {
            OstrelPresence.publishEmote(emoteId);
        }

        @Override
        public void fetchEmoteData(String emoteId, String path) {
            OstrelPresence.fetchEmoteData(emoteId, path);
        }
    };

    /** Sets the emote the next rounds publish and flushes it on the worker right away. */
    public static void publish(PresenceClient c, Executor worker, String id) {
        if (c == null || worker == null) {
            return;
        }
        c.setCurrentEmote(id);
        worker.execute(() -> {
            try {
                c.flushEmote();
            } catch (Exception ignored) {
                // the next round publishes it again
            }
        });
    }

    /** Downloads an emote document on the worker; 200 goes to accept, anything else (0 without a session) to denied. */
    public static void fetch(PresenceClient c, Executor worker, EmoteData data, String id, String path) {
        if (c == null || worker == null) {
            data.denied(id, 0);
            return;
        }
        worker.execute(() -> {
            CappedHttp.Response r = c.fetchEmoteData(id, path);
            if (r.status() == 200 && r.body() != null) {
                data.accept(id, new String(r.body(), StandardCharsets.UTF_8));
            } else {
                data.denied(id, r.status() == 200 ? -1 : r.status());
            }
        });
    }

    /** A full answer's "emotes" object: the remote runs become exactly the listed ones. */
    public static void answer(EmoteEngine engine, JsonObject emotes, UUID own) {
        if (engine != null) {
            engine.remote().sync(EmoteReports.answer(emotes), own);
        }
    }

    /** One pushed emote change; events without a player or a well-formed report are dropped. */
    public static void pushed(EmoteEngine engine, JsonObject event, UUID own) {
        if (engine == null) {
            return;
        }
        UUID player = EmoteReports.pushPlayer(event);
        EmoteLink.Report report = EmoteReports.report(event);
        if (player != null && report != null) {
            engine.remote().applyPush(player, report, own);
        }
    }

    public static void forget(EmoteEngine engine) {
        if (engine != null) {
            engine.remote().clear();
        }
    }

    /** The manifest's emotes in the catalogue's own description. */
    public static List<EmoteMeta> metas(ContentManifest.Manifest m) {
        return m.emotes().stream().map(e -> EmoteMeta.fromManifest(e.id(), e.name(), e.gesture(), e.loops(),
                e.durationTicks(), e.autoWalk(), e.speed(), e.dataUrl(), e.available(), e.release(), e.v2(),
                e.dataUrlV2(), e.contentHash(), e.contentHashV2())).toList();
    }

    public static void manifest(EmoteEngine engine, ContentManifest.Manifest m) {
        if (engine != null && m != null) {
            engine.catalog().applyManifest(metas(m));
        }
    }

    /** The emote wheel stored as the option "wheel" of the owner "emotes" in cosmetics.json. */
    public static void storeWheel(EmoteEngine engine) {
        engine.setWheelStore(() -> CosmeticsManager.ownOption(WHEEL_OWNER, WHEEL_OPTION).orElse(null),
                text -> CosmeticsManager.setOwnOption(WHEEL_OWNER, WHEEL_OPTION, text));
    }

    /** Writes "is_emoting" and "emote_time" (ticks) of one player into the avatar's query values. */
    public static void sampleEmote(EmoteEngine engine, EmoteHost.Actor actor, double[] values) {
        boolean on = engine != null && engine.drivesPlayer(actor);
        values[AvatarQuery.IS_EMOTING.ordinal()] = on ? 1 : 0;
        values[AvatarQuery.EMOTE_TIME.ordinal()] = on ? engine.emoteTicks(actor) : 0;
    }

    /** The avatar query source of a player: the emote queries from whichever engine is installed. */
    public static AvatarContext.QuerySource queries(GamePlatform platform, LevelView.PlayerView player) {
        return values -> {
            EmoteEngine e = EmoteEngine.current();
            if (e != null) {
                sampleEmote(e, PlatformEmoteHost.actor(platform, player), values);
            }
        };
    }

    /**
     * Installs an engine on the game's ports and ties it to presence, the manifest, the cosmetics file,
     * the session summary and the avatar queries; it ticks at the end of each client tick.
     */
    public static EmoteEngine install(GamePlatform platform) {
        EmoteEngine engine = new EmoteEngine(new PlatformEmoteHost(platform, SessionSummary::emote), LINK,
                () -> platform.clock().currentTimeMillis(), Boolean.getBoolean("ostrel.emotes.v2probe"));
        storeWheel(engine);
        ContentManifest.get().ifPresent(m -> {
            m.current().ifPresent(cur -> manifest(engine, cur));
            m.onAccepted(accepted -> manifest(EmoteEngine.current(), accepted));
        });
        AvatarContexts.setQuerySources(p -> queries(platform, p));
        EmoteEngine.install(engine);
        platform.events().onEndTick(() -> {
            EmoteEngine e = EmoteEngine.current();
            if (e != null) {
                e.tick();
            }
        });
        return engine;
    }
}

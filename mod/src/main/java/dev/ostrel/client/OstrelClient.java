package dev.ostrel.client;

import dev.ostrel.client.analytics.SessionSummary;
import dev.ostrel.client.avatar.AvatarContexts;
import dev.ostrel.client.base.LauncherContract;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.cosmetics.CosmeticsCatalog;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import dev.ostrel.client.cosmetics.packs.PackData;
import dev.ostrel.client.cosmetics.particle.CosmeticParticles;
import dev.ostrel.client.devtools.ModelExport;
import dev.ostrel.client.devtools.PhotoBooth;
import dev.ostrel.client.discord.OstrelDiscord;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.FrameStats;
import dev.ostrel.client.features.ScreenshotActions;
import dev.ostrel.client.features.ServerPolicy;
import dev.ostrel.client.features.ServerRules;
import dev.ostrel.client.features.WorldLocks;
import dev.ostrel.client.modules.Freecam;
import dev.ostrel.client.modules.InventorySort;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.hook.AppliedHooks;
import dev.ostrel.client.hook.LevelParticlePass;
import dev.ostrel.client.hook.PlayerPass;
import dev.ostrel.client.hook.UnboundInjections;
import dev.ostrel.client.perf.GuiItemResolveCache;
import dev.ostrel.client.perf.HudCompositorSignals;
import dev.ostrel.client.perf.JoinSpan;
import dev.ostrel.client.perf.OstrelJfr;
import dev.ostrel.client.perf.PerfTweaks;
import dev.ostrel.client.perf.PunchyScanCache;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.fabric.Platforms;
import dev.ostrel.client.presence.OstrelPresence;
import dev.ostrel.client.presence.PresenceEmotes;
import dev.ostrel.client.presence.OstrelRoster;
import dev.ostrel.client.store.ContentManifest;
import dev.ostrel.client.ui.GameMainScreen;
import dev.ostrel.client.ui.PauseMenuHook;
import dev.ostrel.client.slate.Typeface;
import dev.ostrel.client.video.InactivityFpsMode;
import dev.ostrel.client.video.VoxyGeometryBudget;
import dev.ostrel.client.video.WindowMode;
import java.util.List;
import net.fabricmc.api.ClientModInitializer;

/** The client entry point: starts the mod's services in their fixed order. */
public final class OstrelClient implements ClientModInitializer {
    public static final String MOD_ID = "ostrel";
    public static final OstrelLog LOGGER = new OstrelLog("ostrel");
    public static final String PERF_CACHES_LISTENER = "brunde:perf-caches";
    public static final String WARMUP_THREAD = "ostrel-slate-warmup";

    /** One start-up step: its name (as logged) and what it starts. */
    record Step(String name, Runnable run) {}

    @Override
    public void onInitializeClient() {
        GamePlatform platform = Platforms.attach();
        for (Step step : steps(platform)) {
            LOGGER.debug("Ostrel start-up: {}", step.name());
            try {
                step.run().run();
            } catch (OutOfMemoryError oom) {
                throw oom;
            } catch (RuntimeException | LinkageError e) {
                LOGGER.warnOnce("startup:" + step.name(), "Ostrel start-up: {} failed: {}", step.name(), e.toString());
            }
        }
        logHooksNotTaken(OstrelClient.class.getClassLoader());
        LOGGER.info(UnboundInjections.logLine());
        String version = platform.loader().modVersion(MOD_ID).orElse("?");
        LOGGER.info("Ostrel mod {} initialized", version);
    }

    /** Names, once, every chosen hook whose target this game lacks: it binds to nothing and its feature is off. */
    static void logHooksNotTaken(ClassLoader game) {
        List<String> missing = AppliedHooks.notTaken(cls -> game.getResource(cls.replace('.', '/') + ".class") != null);
        if (!missing.isEmpty()) {
            LOGGER.warn("Ostrel: hooks this game did not take (their features are off): {}", String.join(", ", missing));
        }
    }

    /** The services in the order they start; later ones read state the earlier ones set up. */
    static List<Step> steps(GamePlatform platform) {
        LauncherContract contract = LauncherContract.get();
        return List.of(
                new Step("particle types", () -> {
                    CosmeticParticles.register(platform.particles());
                    LevelParticlePass.attach(platform);
                }),
                new Step("photo booth and model export", () -> {
                    PhotoBooth.init();
                    ModelExport.init();
                }),
                new Step("avatar contexts", AvatarContexts::init),
                new Step("cosmetics manager", () -> {
                    CosmeticsManager.init(contract.cosmetics());
                    CosmeticsManager.loadDevPacksWith(PackData::devLoadDir);
                    PackData.install(new PackData(() -> ContentManifest.get().flatMap(ContentManifest::current),
                            CosmeticsManager::needed, id -> CosmeticsCatalog.get().isInstalled(id),
                            OstrelPresence::fetchPackData, (id, pieces) -> CosmeticsCatalog.get().installPack(id, pieces),
                            CosmeticsManager::onClientThread, () -> Platform.get().clock().currentTimeMillis(),
                            Platform.get().textures(), () -> Platform.get().loader().modVersion("minecraft").orElse("")));
                }),
                new Step("content manifest", () -> ContentManifest.init(accepted -> {
                    if (CosmeticsManager.enabled()) {
                        CosmeticsCatalog.get().applyListing(ContentManifest.listing(accepted));
                    }
                    PackData.get().ifPresent(PackData::ensureAll);
                })),
                new Step("emote engine", () -> {
                    EmoteEngine.init();
                    PresenceEmotes.install(platform);
                    PlayerPass.attach(platform.render());
                }),
                new Step("features manager", () -> {
                    FeaturesManager.useScreenKeys(GameMainScreen.KEYS);
                    FeaturesManager.init(platform, ModuleCatalogue.create());
                    // The tidy sends its clicks from the client's tick (the container screen's own tick is
                    // not bound on this game).
                    platform.events().onEndTick(InventorySort::onContainerTick);
                    Freecam.hook();
                    // The camera goes to freecam only where its hook was chosen for this game (26.1).
                    Freecam.cameraHandedOver(AppliedHooks.isChosen("CameraFreecamMixin"));
                }),
                new Step("session summary", () -> {
                    FeaturesManager.onFeatureUse(SessionSummary::feature);
                    FrameStats.onFrame(SessionSummary::noteFrame);
                    SessionSummary.init(contract.analytics());
                }),
                new Step("server policy, server rules and world locks", () -> {
                    ServerPolicy.init();
                    ServerRules.init();
                    WorldLocks.init();
                }),
                new Step("world-join span", JoinSpan::init),
                new Step("player roster", () -> OstrelRoster.init(platform)),
                new Step("presence client", () -> OstrelPresence.init(contract)),
                new Step("discord activity", () -> OstrelDiscord.init(contract.discordApp())),
                new Step("pause-menu entry", PauseMenuHook::init),
                new Step("screenshot chat actions", () -> ScreenshotActions.install(ScreenshotActions.forGame(platform))),
                new Step("window mode, inactivity frame rate and terrain budget", () -> {
                    WindowMode.init();
                    InactivityFpsMode.init();
                    VoxyGeometryBudget.init();
                }),
                new Step("perf-caches reload listener", () -> platform.reloads().register(PERF_CACHES_LISTENER,
                        () -> {}, () -> {
                            GuiItemResolveCache.invalidate();
                            PunchyScanCache.invalidate();
                        })),
                new Step("performance switch refresh", () -> {
                    PerfTweaks.readSwitchesFrom(() -> {
                        FeaturesConfig.reloadIfChanged();
                        return FeaturesConfig.get();
                    });
                    platform.events().onEndTick(PerfTweaks::tick);
                }),
                new Step("hud compositor chat signals", () -> {
                    platform.events().onChatMessage(text -> HudCompositorSignals.signal());
                    platform.events().onGameMessage((text, overlay) -> HudCompositorSignals.signal());
                }),
                new Step("flight recorder, diagnostic mode and benchmark", () -> {
                    OstrelJfr.init();
                    OstrelE2E.init();
                    OstrelBench.init(contract);
                }),
                new Step("font warm-up", () -> {
                    Thread t = new Thread(Typeface::warmUp, WARMUP_THREAD);
                    t.setDaemon(true);
                    t.start();
                }));
    }
}

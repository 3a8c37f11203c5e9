package dev.ostrel.client.cosmetics;

import dev.ostrel.client.api.cosmetics.AnimMaps;
import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.CosmeticsApi;
import dev.ostrel.client.api.cosmetics.TickingCosmetic;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.cosmetics.data.ContentGuard;
import dev.ostrel.client.cosmetics.data.DataCosmeticLoader;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.Platform;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.UUID;
import java.util.function.Consumer;
import java.util.concurrent.ConcurrentHashMap;

/** The cosmetics registry: who wears what, the cosmetics file, previews and the piece tick loop. */
public final class CosmeticsManager {
    private CosmeticsManager() {}

    public static final int SWEEP_TICKS = 200;
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    private static volatile boolean enabled;
    private static volatile LocalFileSource source;
    private static final RemoteLoadouts REMOTE = new RemoteLoadouts(
            () -> Platform.get().clock().currentTimeMillis(), id -> CosmeticsCatalog.get().hasCode(id));
    private static final Map<Integer, Loadout> PREVIEWS = new ConcurrentHashMap<>();
    private static volatile String packsDir;
    private static volatile Consumer<Path> devPacks = dir -> {};
    private static volatile boolean previewTicking;
    private static boolean builtinLoaded;
    private static long ticks;

    /** Sets up the cosmetics file and the outfit presets; the switch comes from "ostrel.cosmetics". */
    public static void init(boolean rendererOn) {
        CosmeticsApi.useRegistry(API_REGISTRY);
        enabled = rendererOn;
        Path dir = Platform.get().loader().configDir().resolve("ostrel");
        source = new LocalFileSource(dir.resolve("cosmetics.json"), () -> Platform.get().clock().currentTimeMillis(),
                LocalFileSource.backgroundReader());
        OutfitPresets.init(dir.resolve("fits.json"));
        String packs = System.getProperty("ostrel.packs.dir");
        packsDir = packs == null || packs.isBlank() ? null : packs;
        Platform.get().events().onEndTick(CosmeticsManager::tick);
    }

    /** The registry's answers to the pack-facing API. */
    private static final CosmeticsApi.Registry API_REGISTRY = new CosmeticsApi.Registry() {
        @Override
        public int animId(int entityId) {
            return CosmeticsManager.animId(entityId);
        }

        @Override
        public Optional<String> optionForState(int entityId, String cosmeticId, String option) {
            return CosmeticsManager.optionForState(entityId, cosmeticId, option);
        }

        @Override
        public Optional<Cosmetic> equippedForState(int entityId, CosmeticSlot slot) {
            return CosmeticsManager.equippedForState(entityId, slot);
        }
    };

    /** Work handed to the client thread (pack installation), run at the next tick. */
    private static final java.util.concurrent.ConcurrentLinkedQueue<Runnable> CLIENT_THREAD =
            new java.util.concurrent.ConcurrentLinkedQueue<>();

    public static void onClientThread(Runnable task) {
        CLIENT_THREAD.add(task);
    }

    /** What loads the packs of the "ostrel.packs.dir" folder on the first tick (the pack store). */
    public static void loadDevPacksWith(Consumer<Path> loader) {
        devPacks = loader;
    }

    /** Whether some loadout the game can show names this piece: own, a friend's, a preview or another player's. */
    public static boolean needed(String pieceId) {
        if (!enabled) {
            return false;
        }
        LocalFileSource s = source;
        if (s != null && (s.own().contains(pieceId)
                || s.friends().values().stream().anyMatch(l -> l.contains(pieceId)))) {
            return true;
        }
        return PREVIEWS.values().stream().anyMatch(l -> l.contains(pieceId)) || REMOTE.isRemotelyWorn(pieceId);
    }

    public static boolean enabled() {
        return enabled;
    }

    public static RemoteLoadouts remote() {
        return REMOTE;
    }

    public static Optional<UUID> localPlayer() {
        return Platform.get().world().localPlayer().map(LevelView.PlayerView::id);
    }

    public static Loadout loadoutFor(UUID player) {
        LocalFileSource s = source;
        Optional<UUID> local = localPlayer();
        if (!enabled || s == null || local.isEmpty() || player == null) {
            return Loadout.EMPTY;
        }
        Loadout l = s.loadoutFor(player, local.get());
        if (l.isEmpty() && !player.equals(local.get())) {
            l = REMOTE.loadoutFor(player);
        }
        return l;
    }

    public static Optional<Cosmetic> equipped(UUID player, CosmeticSlot slot) {
        return loadoutFor(player).idFor(slot).flatMap(id -> CosmeticsCatalog.get().byId(id));
    }

    public static Loadout ownLoadout() {
        LocalFileSource s = source;
        return !enabled || s == null ? Loadout.EMPTY : s.own();
    }

    public static void setEquipped(CosmeticSlot slot, String id) {
        setEquipped(ownLoadout().with(slot, id));
    }

    public static void setEquipped(Loadout loadout) {
        LocalFileSource s = source;
        if (s != null) {
            s.setOwn(loadout);
        }
    }

    public static Optional<String> ownOption(String pieceId, String option) {
        LocalFileSource s = source;
        return s == null ? Optional.empty() : s.option(pieceId, option);
    }

    public static void setOwnOption(String pieceId, String option, String text) {
        LocalFileSource s = source;
        if (s != null) {
            s.setOption(pieceId, option, text);
        }
    }

    public static Optional<String> optionForState(int entityId, String pieceId, String option) {
        if (CosmeticsApi.isPreviewId(entityId) || localEntityId().map(id -> id == entityId).orElse(false)) {
            return ownOption(pieceId, option);
        }
        return Optional.empty();
    }

    private static Optional<Integer> localEntityId() {
        return Platform.get().world().localPlayer().map(LevelView.PlayerView::entityId);
    }

    public static int animId(int entityId) {
        if (CosmeticsApi.isPreviewId(entityId)) {
            return localEntityId().orElse(entityId);
        }
        return entityId;
    }

    public static Optional<Cosmetic> equippedForState(int entityId, CosmeticSlot slot) {
        if (CosmeticsApi.isPreviewId(entityId)) {
            return previewLoadout(entityId).idFor(slot).flatMap(id -> CosmeticsCatalog.get().byId(id));
        }
        for (LevelView.PlayerView p : Platform.get().world().players()) {
            if (p.entityId() == entityId) {
                return equipped(p.id(), slot);
            }
        }
        return Optional.empty();
    }

    public static void setPreview(int entityId, Loadout loadout) {
        PREVIEWS.put(entityId, loadout == null ? Loadout.EMPTY : loadout);
    }

    public static Loadout previewLoadout(int entityId) {
        Loadout l = PREVIEWS.get(entityId);
        return !enabled || l == null ? Loadout.EMPTY : l;
    }

    /** On: the wardrobe shows previews (the local player's preview avatar exists); off: previews are dropped. */
    public static void setPreviewTicking(boolean on) {
        previewTicking = on;
        if (on) {
            Platform.get().world().localPlayer().ifPresent(dev.ostrel.client.avatar.AvatarContexts::preview);
        } else {
            PREVIEWS.clear();
            dev.ostrel.client.avatar.AvatarContexts.clearPreview();
        }
    }

    public static boolean isPreviewId(int entityId) {
        return CosmeticsApi.isPreviewId(entityId);
    }

    /** Whether an equipped head piece hides the hat layer of a player. */
    public static boolean hidesHat(UUID player) {
        return equipped(player, CosmeticSlot.HEAD).map(CosmeticVisibility::hidesHat).orElse(false);
    }

    /** Whether an equipped back piece hides the cape. */
    public static boolean hidesCape(UUID player) {
        return loadoutFor(player).idFor(CosmeticSlot.BACK).isPresent();
    }

    /** Whether a shown back piece with geometry replaces the elytra. */
    public static boolean hidesElytra(UUID player) {
        return equipped(player, CosmeticSlot.BACK)
                .map(c -> c instanceof dev.ostrel.client.api.cosmetics.GeometryCosmetic).orElse(false);
    }

    /** The custom cape texture of a player; empty when none is worn or it is not ready. */
    public static Optional<String> customCape(UUID player) {
        return CustomCapes.textureFor(player);
    }

    /** End of every client tick: developer packs, the mod's own pieces, the file, then the pieces. */
    static void tick() {
        LocalFileSource s = source;
        if (s == null) {
            return;
        }
        if (!enabled) {
            s.tick();
            return;
        }
        String dir = packsDir;
        if (dir != null) {
            packsDir = null;
            devPacks.accept(Path.of(dir));
        }
        if (!builtinLoaded) {
            builtinLoaded = true;
            try {
                List<Cosmetic> pieces = DataCosmeticLoader.fromJar();
                CosmeticsCatalog.get().installBuiltinData(pieces);
            } catch (OutOfMemoryError oom) {
                throw oom;
            } catch (RuntimeException e) {
                LOG.error("Ostrel data cosmetics: none installed — {}", e.toString());
            }
        }
        for (Runnable r; (r = CLIENT_THREAD.poll()) != null; ) {
            r.run();
        }
        s.tick();
        LevelView world = Platform.get().world();
        if (!world.hasLevel() || world.localPlayer().isEmpty()) {
            return;
        }
        if (++ticks % SWEEP_TICKS == 0) {
            Set<Integer> ids = new HashSet<>();
            world.players().forEach(p -> ids.add(p.entityId()));
            AnimMaps.sweep(ids::contains);
        }
        tickPieces(world, CosmeticsManager::equipped, ContentGuard.GLOBAL);
        if (previewTicking) {
            tickPreviews(world, ContentGuard.GLOBAL);
        }
    }

    /** Ticks every catalogue piece the own loadout does not wear, for the wardrobe's previews, without particles. */
    static void tickPreviews(LevelView world, ContentGuard guard) {
        LevelView.PlayerView me = world.localPlayer().orElse(null);
        if (me == null) {
            return;
        }
        Loadout own = ownLoadout();
        dev.ostrel.client.cosmetics.particle.Particles.suppress(true);
        try {
            for (Cosmetic c : CosmeticsCatalog.get().all()) {
                if (c instanceof TickingCosmetic t && !own.idFor(c.slot()).map(c.id()::equals).orElse(false)) {
                    guard.run("cosmetic " + c.id() + " (preview tick)", () -> t.tick(me, world));
                }
            }
        } finally {
            dev.ostrel.client.cosmetics.particle.Particles.suppress(false);
        }
    }

    /** How a tick finds the piece a player wears in a slot. */
    public interface Equipped {
        Optional<Cosmetic> find(UUID player, CosmeticSlot slot);
    }

    /**
     * Ticks every worn ticking piece once per wearer through the guard; a piece that throws is
     * switched off alone and the others keep running.
     */
    public static void tickPieces(LevelView world, Equipped equipped, ContentGuard guard) {
        for (LevelView.PlayerView p : world.players()) {
            for (CosmeticSlot slot : CosmeticSlot.values()) {
                Optional<Cosmetic> c = equipped.find(p.id(), slot);
                if (c.isPresent() && c.get() instanceof TickingCosmetic t) {
                    guard.run("cosmetic " + t.id() + " (tick)", () -> t.tick(p, world));
                }
            }
        }
    }
}

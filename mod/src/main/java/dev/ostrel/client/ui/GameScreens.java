package dev.ostrel.client.ui;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.Reactive;
import dev.ostrel.client.api.cosmetics.Sided;
import dev.ostrel.client.cosmetics.CosmeticBundle;
import dev.ostrel.client.cosmetics.CosmeticsCatalog;
import dev.ostrel.client.cosmetics.CosmeticsManager;
import dev.ostrel.client.cosmetics.FitShare;
import dev.ostrel.client.cosmetics.Loadout;
import dev.ostrel.client.cosmetics.OutfitPresets;
import dev.ostrel.client.cosmetics.data.DataCosmetic;
import dev.ostrel.client.cosmetics.packs.PackData;
import dev.ostrel.client.emotes.Emote;
import dev.ostrel.client.emotes.engine.EmoteEngine;
import dev.ostrel.client.platform.LevelView;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.share.ProfileShare;
import dev.ostrel.client.store.ContentManifest;
import dev.ostrel.client.video.HardwareProbe;
import dev.ostrel.client.video.VideoPresets;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.function.BiConsumer;

/** The screens' narrow interfaces onto the running game's cosmetics, outfits, emotes and video presets. */
public final class GameScreens {
    private GameScreens() {}

    private static Optional<CosmeticSlot> slot(String key) {
        return CosmeticSlot.byKey(key);
    }

    /** A pack's default side; anything but "right" reads as "left", the interface's own default. */
    private static String sideOrLeft(String side) {
        return Sided.RIGHT.equals(side) ? Sided.RIGHT : Sided.LEFT;
    }

    /** Whether a cosmetic is listed: not hidden, or every piece while the developer switch is on. */
    static boolean listed(String id) {
        return Boolean.getBoolean("ostrel.dev.cosmetics") || !CosmeticsCatalog.get().isHidden(id);
    }

    /** The wardrobe over the cosmetics manager, the outfit presets, fit codes and bundles. */
    public static WardrobeModel.Wardrobe wardrobe() {
        return new WardrobeModel.Wardrobe() {
            @Override
            public List<WardrobeModel.Piece> listed(String slotKey) {
                if (!CosmeticsManager.enabled()) {
                    return List.of();
                }
                List<WardrobeModel.Piece> out = new ArrayList<>();
                for (Cosmetic c : CosmeticsCatalog.get().all()) {
                    if (!c.slot().key.equals(slotKey) || !GameScreens.listed(c.id())) {
                        continue;
                    }
                    boolean stub = CosmeticsCatalog.isStub(c);
                    Optional<ContentManifest.Item> item = ContentManifest.get().flatMap(m -> m.item(c.id()));
                    String release = item.map(ContentManifest.Item::release).orElse("");
                    boolean fetchable = item.map(ContentManifest.Item::available).orElse(true);
                    String side = c instanceof Sided sided ? sideOrLeft(sided.defaultSide()) : "";
                    out.add(new WardrobeModel.Piece(c.id(), slotKey, stub, release, fetchable, side,
                            c instanceof Reactive));
                }
                return out;
            }

            @Override
            public Optional<String> equipped(String slotKey) {
                return slot(slotKey).flatMap(s -> CosmeticsManager.ownLoadout().idFor(s));
            }

            @Override
            public void setEquipped(String slotKey, String idOrNull) {
                slot(slotKey).ifPresent(s -> CosmeticsManager.setEquipped(s, idOrNull));
            }

            @Override
            public int wornCount() {
                return CosmeticsManager.ownLoadout().size();
            }

            @Override
            public String ownOption(String id, String key) {
                return CosmeticsManager.ownOption(id, key).orElse("");
            }

            @Override
            public void setOwnOption(String id, String key, String value) {
                CosmeticsManager.setOwnOption(id, key, value);
            }

            @Override
            public void refreshOptions(String id) {
                Optional<Integer> entity = Platform.get().world().localPlayer().map(LevelView.PlayerView::entityId);
                CosmeticsCatalog.get().byId(id).ifPresent(c -> {
                    if (c instanceof DataCosmetic d && entity.isPresent()) {
                        d.refreshOptions(entity.get());
                    }
                });
            }

            @Override
            public void fetchPack(String id) {
                PackData.get().ifPresent(p -> p.packOf(id).ifPresent(p::ensure));
            }

            @Override
            public String exportFit() {
                return FitShare.export();
            }

            @Override
            public int applyFit(String text) {
                return FitShare.apply(text);
            }

            @Override
            public boolean fitEmpty(int index) {
                return OutfitPresets.isEmpty(index);
            }

            @Override
            public void saveFit(int index) {
                OutfitPresets.save(index, CosmeticsManager.ownLoadout());
            }

            @Override
            public int applySavedFit(int index) {
                return OutfitPresets.apply(index);
            }

            @Override
            public int wearBundle(String title) {
                return CosmeticBundle.byTitle(title).map(CosmeticBundle::wear).orElse(0);
            }

            @Override
            public List<WardrobeModel.PieceOption> options(String id) {
                return CosmeticsCatalog.get().byId(id).filter(c -> c instanceof DataCosmetic)
                        .map(c -> ((DataCosmetic) c).descriptor().options.values().stream()
                                .map(o -> new WardrobeModel.PieceOption(o.name, o.label, o.type.name(), o.min, o.max,
                                        o.defaultValue)).toList())
                        .orElse(List.of());
            }

            @Override
            public List<String> bundles() {
                return CosmeticBundle.values().stream().map(CosmeticBundle::title).toList();
            }

            @Override
            public boolean bundleWorn(String title) {
                return CosmeticBundle.byTitle(title).map(b -> b.wornIn(CosmeticsManager.ownLoadout())).orElse(false);
            }

            @Override
            public String bundleOf(String id) {
                return CosmeticBundle.of(id).map(CosmeticBundle::title).orElse("");
            }

            @Override
            public void setPreview(int previewId, java.util.Map<String, String> loadout) {
                java.util.Map<CosmeticSlot, String> slots = new java.util.EnumMap<>(CosmeticSlot.class);
                loadout.forEach((k, id) -> slot(k).ifPresent(s -> slots.put(s, id)));
                CosmeticsManager.setPreview(previewId, Loadout.of(slots));
            }

            @Override
            public void previewTicking(boolean on) {
                CosmeticsManager.setPreviewTicking(on);
            }
        };
    }

    private static Optional<EmoteEngine> engine() {
        return Optional.ofNullable(EmoteEngine.current());
    }

    /** Runs {@code act} with the engine and the catalogue's emote of that id, when both are there. */
    private static void withEmote(String id, BiConsumer<EmoteEngine, Emote> act) {
        engine().ifPresent(e -> {
            Emote emote = e.catalog().byId(id);
            if (emote != null) {
                act.accept(e, emote);
            }
        });
    }

    /** Registers the emote a preview avatar plays (an unknown id clears it). */
    private static void emotePreview(int previewId, String emoteId) {
        engine().ifPresent(e -> e.setPreview(previewId, e.catalog().byId(emoteId)));
    }

    /** The emote list over the engine's catalogue and wheel. */
    public static WardrobeModel.EmoteList emoteList() {
        return new WardrobeModel.EmoteList() {
            @Override
            public List<WardrobeModel.ListedEmote> category(String category) {
                return engine().map(e -> e.catalog().all().stream()
                        .filter(x -> x.category().name().equalsIgnoreCase(category))
                        .map(x -> new WardrobeModel.ListedEmote(x.id(), x.name(), e.catalog().available(x.id()),
                                Optional.ofNullable(e.catalog().release(x.id())).orElse("")))
                        .toList()).orElse(List.of());
            }

            @Override
            public boolean onWheel(String id) {
                return engine().map(e -> e.wheel().stream().anyMatch(x -> x.id().equals(id))).orElse(false);
            }

            @Override
            public void setOnWheel(String id, boolean on) {
                engine().ifPresent(e -> {
                    boolean now = e.wheel().stream().anyMatch(x -> x.id().equals(id));
                    if (now != on) {
                        e.toggleWheel(e.catalog().byId(id));
                    }
                });
            }

            @Override
            public void play(String id) {
                withEmote(id, EmoteEngine::play);
            }

            @Override
            public void setPreview(int previewId, String emoteId) {
                emotePreview(previewId, emoteId);
            }

            @Override
            public void clearPreviews() {
                engine().ifPresent(EmoteEngine::clearPreviews);
            }
        };
    }

    /** The wheel over the engine: its wheel list, play and preview registrations. */
    public static EmoteWheelModel.Emotes wheel() {
        return new EmoteWheelModel.Emotes() {
            @Override
            public List<EmoteWheelModel.WheelEmote> wheel() {
                return engine().map(e -> e.wheel().stream()
                        .map(x -> new EmoteWheelModel.WheelEmote(x.id(), x.name())).toList()).orElse(List.of());
            }

            @Override
            public void play(String emoteId) {
                withEmote(emoteId, EmoteEngine::onWheel);
            }

            @Override
            public void setPreview(int previewId, String emoteId) {
                emotePreview(previewId, emoteId);
            }

            @Override
            public void clearPreviews() {
                engine().ifPresent(EmoteEngine::clearPreviews);
            }
        };
    }

    /** The stored video preset for profile codes; applying one uses this machine's tier. */
    public static ProfileShare.VideoPresets videoPresets() {
        return new ProfileShare.VideoPresets() {
            @Override
            public Optional<String> storedKey() {
                return Optional.ofNullable(VideoPresets.stored()).map(VideoPresets::key);
            }

            @Override
            public Optional<String> label(String key) {
                for (VideoPresets p : VideoPresets.values()) {
                    if (p.key().equals(key.toLowerCase(Locale.ROOT))) {
                        return Optional.of(p.label());
                    }
                }
                return Optional.empty();
            }

            @Override
            public void apply(String key) {
                for (VideoPresets p : VideoPresets.values()) {
                    if (p.key().equals(key)) {
                        p.apply(HardwareProbe.get().tier());
                    }
                }
            }
        };
    }

    /** The own outfit for profile codes, as a fit code. */
    public static ProfileShare.Outfit outfit() {
        return new ProfileShare.Outfit() {
            @Override
            public boolean cosmeticsEnabled() {
                return CosmeticsManager.enabled();
            }

            @Override
            public Optional<String> fitCode() {
                Loadout own = CosmeticsManager.ownLoadout();
                return own.isEmpty() ? Optional.empty() : Optional.of(FitShare.export(own));
            }

            @Override
            public int applyFit(String code) {
                return FitShare.apply(code);
            }
        };
    }
}

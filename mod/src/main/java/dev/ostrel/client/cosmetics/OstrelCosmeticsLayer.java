package dev.ostrel.client.cosmetics;

import dev.ostrel.client.api.cosmetics.Cosmetic;
import dev.ostrel.client.api.cosmetics.CosmeticSlot;
import dev.ostrel.client.api.cosmetics.CosmeticsApi;
import dev.ostrel.client.api.cosmetics.GeometryCosmetic;
import dev.ostrel.client.api.cosmetics.PoseSnapshot;
import dev.ostrel.client.api.cosmetics.WearerState;
import dev.ostrel.client.base.OstrelLog;
import dev.ostrel.client.cosmetics.data.ContentGuard;
import dev.ostrel.client.platform.CustomGeometry;
import java.util.Optional;
import java.util.UUID;
import java.util.function.BooleanSupplier;
import java.util.function.Function;
import java.util.function.IntFunction;
import java.util.function.LongSupplier;

/** The render layer on the player renderer: captures the wearer's pose and draws the worn pieces. */
public final class OstrelCosmeticsLayer {
    private static final OstrelLog LOG = new OstrelLog("ostrel");

    /** The player a render state belongs to, as the layer needs it. */
    public record Wearer(UUID player, boolean invisible, boolean spectator, PoseSnapshot.Model model) {}

    private final ContentGuard guard;
    private final BooleanSupplier enabled;
    private final Function<UUID, Loadout> loadouts;
    private final IntFunction<Loadout> previews;
    private final Function<String, Optional<Cosmetic>> catalogue;
    private final LongSupplier nanos;
    private boolean announced;

    public OstrelCosmeticsLayer(ContentGuard guard, BooleanSupplier enabled, Function<UUID, Loadout> loadouts,
            IntFunction<Loadout> previews, Function<String, Optional<Cosmetic>> catalogue, LongSupplier nanos) {
        this.guard = guard;
        this.enabled = enabled;
        this.loadouts = loadouts;
        this.previews = previews;
        this.catalogue = catalogue;
        this.nanos = nanos;
    }

    /** The layer of the running game. */
    public static OstrelCosmeticsLayer standard() {
        return new OstrelCosmeticsLayer(ContentGuard.GLOBAL, CosmeticsManager::enabled, CosmeticsManager::loadoutFor,
                CosmeticsManager::previewLoadout, id -> CosmeticsCatalog.get().byId(id),
                () -> dev.ostrel.client.platform.Platform.get().clock().nanoTime());
    }

    public void submit(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int light, WearerState state,
            Wearer wearer) {
        if (guard.off()) {
            return;
        }
        long start = nanos.getAsLong();
        try {
            body(pose, collector, light, state, wearer);
        } catch (Throwable t) {
            if (ContentGuard.fatal(t)) {
                throw (OutOfMemoryError) t;
            }
            guard.report("the cosmetics render layer", t);
            guard.disable("the render layer threw " + t);
        } finally {
            guard.frame(nanos.getAsLong() - start);
        }
    }

    private void body(CustomGeometry.Pose pose, CustomGeometry.Collector collector, int light, WearerState state,
            Wearer wearer) {
        boolean on = enabled.getAsBoolean();
        if (!announced) {
            announced = true;
            LOG.info(on ? "Ostrel cosmetics layer active (player render path hooked)"
                    : "Ostrel cosmetics off — layer hooked for the emote pose capture only");
        }
        if (wearer.model() != null && state.parentPose() != null) {
            PoseSnapshot.capture(wearer.model(), state.parentPose());
        }
        if (!on || wearer.invisible() || wearer.spectator()) {
            return;
        }
        if (CosmeticsApi.isPreviewId(state.entityId())) {
            Loadout l = previews.apply(state.entityId());
            for (CosmeticSlot slot : CosmeticSlot.values()) {
                draw(l, slot, pose, collector, light, state, false);
            }
            return;
        }
        if (wearer.player() == null) {
            return;
        }
        Loadout l = loadouts.apply(wearer.player());
        for (CosmeticSlot slot : CosmeticSlot.values()) {
            if (state.sleeping() && slot != CosmeticSlot.HEAD) {
                continue;
            }
            draw(l, slot, pose, collector, light, state, true);
        }
    }

    private void draw(Loadout l, CosmeticSlot slot, CustomGeometry.Pose pose, CustomGeometry.Collector collector,
            int light, WearerState state, boolean hideRules) {
        Optional<Cosmetic> c = l.idFor(slot).flatMap(catalogue);
        if (c.isPresent() && c.get() instanceof GeometryCosmetic g
                && (!hideRules || CosmeticVisibility.shows(g, state))) {
            g.submit(pose, collector, light, state);
        }
    }
}

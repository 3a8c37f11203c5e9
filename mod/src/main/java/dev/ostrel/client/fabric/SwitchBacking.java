package dev.ostrel.client.fabric;

import dev.ostrel.client.hook.AppliedHooks;
import dev.ostrel.client.hook.HookBindings;
import dev.ostrel.client.perf.HudCompositor;
import dev.ostrel.client.perf.OstrelEntityCull;
import dev.ostrel.client.perf.PerfTweaks.Switch;
import dev.ostrel.client.perf.RenderScale;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * What stands behind each performance switch on the running game: the hooks that do its work (in place
 * on this game and bound, not attached to do nothing) and the component backends it drives. A switch
 * with nothing behind it reads as off whatever features.json says, so neither the switches, the
 * benchmark report nor the log can claim an effect that is not there. Everything is derived from what
 * the game took: the hooks the plugins chose and the hook system applied, the hook classes' own code,
 * the backends installed; nothing here lists what is missing.
 */
public final class SwitchBacking {
    /** What the derivation reads of the running game. */
    public interface Game {
        /** The hook (simple class name) is in place: chosen and applied, or its target is a class of the game. */
        boolean taken(String hook);

        /** No injection of the hook class is left unbound. */
        boolean bound(String hook);

        /** Sodium renders the terrain: the game's own terrain hooks then see no chunk work. */
        boolean sodium();

        /** The component backend of that name is installed. */
        boolean installed(Backend backend);
    }

    /** The component backends a switch can drive. */
    public enum Backend {
        HUD_COMPOSITOR("the HUD compositor's texture and renderer"),
        RENDER_SCALE("the render scale's world target"),
        ENTITY_CULL("the entity culling worker's level");

        final String what;

        Backend(String what) {
            this.what = what;
        }
    }

    /**
     * What one switch needs: every hook of {@code all}, at least one of {@code any} (when not empty), the
     * backend (when not null); {@code none} is why nothing can stand behind it in this build.
     */
    record Needs(List<String> all, List<String> any, Backend backend, String none) {
        static Needs hooks(String... all) {
            return new Needs(List.of(all), List.of(), null, null);
        }

        static Needs anyOf(String... any) {
            return new Needs(List.of(), List.of(any), null, null);
        }

        Needs with(Backend b) {
            return new Needs(all, any, b, none);
        }

        Needs andAnyOf(String... hooks) {
            return new Needs(all, List.of(hooks), backend, none);
        }

        static Needs nothing(String why) {
            return new Needs(List.of(), List.of(), null, why);
        }
    }

    private SwitchBacking() {}

    /** What the switch needs on a game with or without Sodium; null for a number that only tunes another switch. */
    static Needs needs(Switch s, boolean sodium) {
        return switch (s) {
            case PUNCHY_SCAN_CACHE -> Needs.hooks("PunchyOutlineScanCacheMixin");
            case SODIUM_ENTITY_FAST_PATH -> Needs.hooks("SodiumBakedQuadFastPathMixin");
            case EMF_CUBE_FAST_PATH -> Needs.hooks("EmfCubeSodiumFastPathMixin");
            case GUI_ITEM_RESOLVE_CACHE -> Needs.hooks("GuiGraphicsExtractorItemMixin");
            case GUI_STRATA_FAST_PATH -> Needs.hooks("GuiRenderStateMixin");
            case RENDER_STATE_POOL -> Needs.hooks("EntityRendererStatePoolMixin", "LevelRenderStateStatePoolMixin")
                    .andAnyOf("LevelExtractorStatePoolMixin", "LevelRendererStatePoolMixin");
            case TERRAIN_SPIKE -> Needs.hooks("LevelRendererTerrainSpikeMixin");
            case TERRAIN_MULTI_DRAW -> Needs.hooks("LevelRendererTerrainSpikeMixin", "ChunkSectionsToRenderSpikeMixin",
                    "ShaderManagerTerrainPatchMixin");
            case CHUNK_CLONE_CACHE -> Needs.hooks("SodiumChunkCloneCacheMixin");
            case CULL_TREE_SLACK -> Needs.hooks("SodiumCullTreeSlackMixin");
            case CHUNK_SUBMIT_BUDGET -> Needs.hooks("SodiumChunkSubmitBudgetMixin");
            case CHUNK_REBUILD_DEDUP -> Needs.hooks("SodiumRebuildDedupMixin");
            case CHUNK_EVENT_BUDGET -> Needs.hooks("SodiumChunkEventBudgetMixin");
            case HUD_COMPOSITOR -> Needs.hooks("GuiExtractCompositorMixin", "GameRendererGuiCompositorMixin",
                    "GuiRendererTargetMixin", "GuiRenderStateDivertMixin").with(Backend.HUD_COMPOSITOR);
            case OSTREL_ENTITY_CULL -> Needs.hooks("LevelExtractorEntityCullMixin").with(Backend.ENTITY_CULL);
            // The governor acts only through the shadow governor and the shadow animation skip.
            case OSTREL_ADAPTIVE -> Needs.hooks("DebugScreenOverlayMixin")
                    .andAnyOf("IrisShadowCullScaleMixin", "ModelFeatureRendererAnimSkipMixin");
            case RENDER_SCALE -> Needs.hooks("GameRendererRenderScaleMixin").with(Backend.RENDER_SCALE);
            case SHADOW_GOVERNOR -> Needs.hooks("IrisShadowCullScaleMixin");
            case SHADOW_EXTRACT_FILTER -> Needs.hooks("IrisShadowExtractFilterMixin");
            case SHADOW_ANIM_SKIP -> Needs.hooks("ModelFeatureRendererAnimSkipMixin");
            case SHADOW_RZ_FIX -> Needs.hooks("IrisShadowFrustumMixin");
            case IRIS_PIPELINE_RETAIN -> Needs.hooks("IrisResetPipelineMixin");
            case PACKET_BUDGET -> Needs.hooks("PacketProcessorMixin");
            case JOIN_INSTANT_CLOSE -> Needs.hooks("LevelLoadTrackerMixin");
            case JOIN_SPAWN_SLIM -> Needs.hooks("PrepareSpawnRadiusMixin");
            // With Sodium the game's own section uploads are not where the terrain goes.
            case JOIN_MESH_BURST -> sodium ? Needs.hooks("SodiumJoinMeshBurstMixin") : Needs.hooks("SectionUploadBurstMixin");
            case PRESENT_TIMER -> Needs.hooks("CommandEncoderSubmitMixin");
            case SKIN_LAYERS_COSMETIC_OPT_OUT -> Needs.nothing("no cosmetic piece draws a second player model");
            case HUD_COMPOSITOR_HZ, ADAPTIVE_TARGET_FPS, SHADOW_GOVERNOR_TARGET_FPS -> null;
        };
    }

    /** What stands behind the switch on this game (hooks and backends), empty when nothing does. */
    public static List<String> behind(Switch s, Game game) {
        Needs n = needs(s, game.sodium());
        List<String> found = new ArrayList<>();
        if (n == null || whyOff(n, game) != null) {
            return found;
        }
        for (String hook : n.all()) {
            found.add("hook " + hook);
        }
        for (String hook : n.any()) {
            if (game.taken(hook) && game.bound(hook)) {
                found.add("hook " + hook);
            }
        }
        if (n.backend() != null) {
            found.add(n.backend().what);
        }
        return found;
    }

    /** Every on/off switch with nothing behind it on this game, by option key, with why. */
    public static Map<String, String> unbound(Game game) {
        Map<String, String> off = new LinkedHashMap<>();
        for (Switch s : Switch.values()) {
            Needs n = needs(s, game.sodium());
            String why = n == null ? null : whyOff(n, game);
            if (why != null) {
                off.put(s.key, why);
            }
        }
        return off;
    }

    private static String whyOff(Needs n, Game game) {
        if (n.none() != null) {
            return n.none();
        }
        for (String hook : n.all()) {
            String why = hookMissing(hook, game);
            if (why != null) {
                return why;
            }
        }
        if (!n.any().isEmpty() && n.any().stream().noneMatch(h -> game.taken(h) && game.bound(h))) {
            return "none of " + String.join(", ", n.any()) + " is in place and bound on this game";
        }
        if (n.backend() != null && !game.installed(n.backend())) {
            return n.backend().what + " is not installed on this game";
        }
        return null;
    }

    private static String hookMissing(String hook, Game game) {
        if (!game.taken(hook)) {
            return "hook " + hook + " is not in place on this game";
        }
        if (!game.bound(hook)) {
            return "hook " + hook + " is not bound to this game";
        }
        return null;
    }

    /** The running game: the hooks as the plugins and the hook system left them, the installed backends. */
    public static Game running(ClassLoader gameClasses, boolean sodium) {
        return new Game() {
            @Override
            public boolean taken(String hook) {
                return AppliedHooks.taken(hook, cls -> gameClasses.getResource(cls.replace('.', '/') + ".class") != null);
            }

            @Override
            public boolean bound(String hook) {
                return HookBindings.bound(hook);
            }

            @Override
            public boolean sodium() {
                return sodium;
            }

            @Override
            public boolean installed(Backend backend) {
                return switch (backend) {
                    case HUD_COMPOSITOR -> HudCompositor.get().installed();
                    case RENDER_SCALE -> RenderScale.get().installed();
                    case ENTITY_CULL -> OstrelEntityCull.installed();
                };
            }
        };
    }
}

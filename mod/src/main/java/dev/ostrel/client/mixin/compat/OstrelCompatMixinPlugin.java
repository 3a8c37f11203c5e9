package dev.ostrel.client.mixin.compat;

import dev.ostrel.client.base.VersionMatch;
import dev.ostrel.client.hook.HookPlugin;
import dev.ostrel.client.platform.LoaderPort;
import dev.ostrel.client.fabric.FabricLoaderPort;
import java.util.Map;
import java.util.Set;
import java.util.function.Function;
import java.util.function.Predicate;

/**
 * Decides which hooks into other mods are woven, by those mods' versions. A hook whose mod is absent
 * is never woven (an absent mod's version is empty), and so is a hook this table does not name.
 */
public final class OstrelCompatMixinPlugin extends HookPlugin {
    private final Function<String, String> version;
    private final Map<String, Predicate<Function<String, String>>> rules = Map.ofEntries(
            // The cube's vertex writer is read from the entity-model mod's 26.1 build; none for 26.2 was found.
            Map.entry("EmfCubeSodiumFastPathMixin", v -> starts(v, "entity_model_features", "3.2")
                    && starts(v, "sodium", "0.9") && starts(v, "minecraft", "26.1")),
            Map.entry("PunchyOutlineScanCacheMixin", v -> starts(v, "punchy", "2.6")),
            Map.entry("SodiumBakedQuadFastPathMixin", v -> starts(v, "sodium", "0.9.1")
                    && starts(v, "minecraft", "26.2")),
            Map.entry("IrisResetPipelineMixin", v -> starts(v, "iris", "1.11.")),
            Map.entry("IrisShadowCullScaleMixin", v -> starts(v, "iris", "1.11.")),
            Map.entry("IrisShadowExtractFilterMixin", v -> starts(v, "iris", "1.11.")),
            Map.entry("IrisShadowFrustumMixin", v -> VersionMatch.containsComponent(v.apply("iris"), "mc26.2")),
            Map.entry("VoxyEnsurePathMixin", v -> starts(v, "voxy", "0.2")),
            Map.entry("VoxyStorageConfigJunctionMixin", v -> starts(v, "voxy", "0.2")),
            Map.entry("DhRepoFileMixin", v -> starts(v, "distanthorizons", "3.2")),
            Map.entry("XaeroMapSaveLoadJunctionMixin", v -> starts(v, "xaeroworldmap", "1.45", "1.46")),
            Map.entry("XaeroWorldMapJunctionDirsMixin", v -> starts(v, "xaeroworldmap", "1.45", "1.46")),
            Map.entry("XaeroMinimapJunctionDirsMixin", v -> starts(v, "xaerominimap", "26.4", "26.5")),
            Map.entry("XaeroMinimapBackupJunctionMixin", v -> starts(v, "xaerominimap", "26.4", "26.5")),
            Map.entry("XaeroWaypointsJunctionMixin", v -> starts(v, "xaerominimap", "26.4", "26.5")),
            Map.entry("XaeroPlusDbBackupJunctionMixin", v -> starts(v, "xaeroplus", "2.35", "2.36")),
            Map.entry("SodiumChunkCloneCacheMixin", v -> starts(v, "sodium", "0.9.1")),
            Map.entry("SodiumCullTreeSlackMixin", v -> starts(v, "sodium", "0.9.1")),
            Map.entry("SodiumChunkChurnStatsMixin", v -> starts(v, "sodium", "0.9.1")),
            Map.entry("SodiumChunkEventsStatsMixin", v -> starts(v, "sodium", "0.9.1")),
            Map.entry("SodiumChunkSubmitBudgetMixin", v -> starts(v, "sodium", "0.9.1")),
            Map.entry("SodiumRebuildDedupMixin", v -> starts(v, "sodium", "0.9.1")),
            Map.entry("SodiumChunkEventBudgetMixin", v -> starts(v, "sodium", "0.9.1")),
            Map.entry("SodiumJoinMeshBurstMixin", v -> starts(v, "sodium", "0.9.1")),
            Map.entry("CarpetScriptsJunctionMixin", v -> starts(v, "carpet", "26.")));

    /**
     * Built by the hook system while it chooses configurations, before any hook can apply: reads the mod
     * loader only, never a class of the game, of its event API or of another mod.
     */
    public OstrelCompatMixinPlugin() {
        this(FabricLoaderPort.current());
    }

    public OstrelCompatMixinPlugin(LoaderPort loader) {
        this.version = id -> loader.modVersion(id).orElse("");
    }

    /** The hook names this plugin knows. */
    public Set<String> knownHooks() {
        return rules.keySet();
    }

    @Override
    protected boolean applies(String targetClassName, String name) {
        Predicate<Function<String, String>> rule = rules.get(name);
        return rule != null && rule.test(version);
    }

    private static boolean starts(Function<String, String> version, String modId, String... prefixes) {
        return VersionMatch.startsWithAny(version.apply(modId), prefixes);
    }
}

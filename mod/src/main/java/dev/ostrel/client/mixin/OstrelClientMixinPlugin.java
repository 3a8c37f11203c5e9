package dev.ostrel.client.mixin;

import dev.ostrel.client.base.VersionMatch;
import dev.ostrel.client.hook.HookPlugin;
import dev.ostrel.client.platform.LoaderPort;
import dev.ostrel.client.fabric.FabricLoaderPort;
import java.util.Set;

/** Decides, once per hook, whether a hook of the client configuration is woven into this game. */
public final class OstrelClientMixinPlugin extends HookPlugin {
    static final Set<String> GAME_26_1_OR_26_2 = Set.of("WindowBorderlessMixin", "ItemInHandRendererMixin");
    static final Set<String> GAME_26_1 = Set.of("GuiExtractEditorSpoofMixin", "LevelRendererStatePoolMixin", "HumanoidModelMixin",
            "PlayerTabOverlayMixin", "CameraFreecamMixin", "CameraPoseInvoker", "DebugGizmoMixin");
    static final Set<String> GAME_26_1_TO_26_3 = Set.of("EntityRendererStatePoolMixin");
    static final Set<String> GAME_26_2_OR_26_3 = Set.of("HudExtractEditorSpoofMixin", "GuiScreenEditorSpoofMixin",
            "LevelExtractorStatePoolMixin", "ModelFeatureRendererAnimSkipMixin", "LevelExtractorEntityCullMixin");
    static final Set<String> GAME_26_3 = Set.of("FirstPersonHandsRendererMixin");
    static final Set<String> GAME_26_2_WITHOUT_SODIUM = Set.of("LevelRendererTerrainSpikeMixin",
            "ChunkSectionsToRenderSpikeMixin");
    static final Set<String> GAME_26_2 = Set.of("CommandEncoderSubmitMixin",
            "GameRendererRenderScaleMixin", "GuiExtractCompositorMixin",
            "GuiRenderStateDivertMixin");

    private final String gameVersion;
    private final boolean sodium;

    /**
     * Built by the hook system while it chooses configurations, before any hook can apply: reads the mod
     * loader only, never a class of the game, of its event API or of another mod.
     */
    public OstrelClientMixinPlugin() {
        this(FabricLoaderPort.current());
    }

    public OstrelClientMixinPlugin(LoaderPort loader) {
        gameVersion = loader.modVersion("minecraft").orElse("");
        sodium = loader.isModLoaded("sodium");
    }

    @Override
    protected boolean applies(String targetClassName, String name) {
        if (GAME_26_1_OR_26_2.contains(name)) {
            return VersionMatch.startsWithAny(gameVersion, "26.1", "26.2");
        }
        if (GAME_26_1.contains(name)) {
            return VersionMatch.startsWith(gameVersion, "26.1");
        }
        if (GAME_26_1_TO_26_3.contains(name)) {
            return VersionMatch.startsWithAny(gameVersion, "26.1", "26.2", "26.3");
        }
        if (GAME_26_2_OR_26_3.contains(name)) {
            return VersionMatch.startsWithAny(gameVersion, "26.2", "26.3");
        }
        if (GAME_26_3.contains(name)) {
            return VersionMatch.startsWith(gameVersion, "26.3");
        }
        if (GAME_26_2_WITHOUT_SODIUM.contains(name)) {
            return VersionMatch.startsWith(gameVersion, "26.2") && !sodium;
        }
        if (GAME_26_2.contains(name)) {
            return VersionMatch.startsWith(gameVersion, "26.2");
        }
        return true;
    }
}

package dev.ostrel.client.mixin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import dev.ostrel.client.mixin.compat.OstrelCompatMixinPlugin;
import dev.ostrel.client.platform.LoaderPort;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;
import java.util.Optional;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class HookDecisionTest {
    /** A loader that knows the mods of a "id=version,id=version" text. */
    static LoaderPort loader(String mods) {
        Map<String, String> versions = new HashMap<>();
        if (mods != null && !mods.isBlank()) {
            for (String pair : mods.split(",")) {
                String[] kv = pair.trim().split("=", 2);
                versions.put(kv[0], kv[1]);
            }
        }
        return new LoaderPort() {
            @Override
            public Optional<String> modVersion(String modId) {
                return Optional.ofNullable(versions.get(modId));
            }

            @Override
            public Path gameDir() {
                return Path.of(".");
            }

            @Override
            public Path configDir() {
                return Path.of("config");
            }

            @Override
            public boolean isDevelopment() {
                return false;
            }
        };
    }

    @ParameterizedTest(name = "{0} {1}: {2} -> {3}")
    @CsvSource(delimiter = '|', nullValues = "none", textBlock = """
            minecraft=26.1.2 | none          | WindowBorderlessMixin            | true
            minecraft=26.1.2 | none          | ItemInHandRendererMixin          | true
            minecraft=26.1.2 | none          | GuiExtractEditorSpoofMixin       | true
            minecraft=26.1.2 | none          | HudExtractEditorSpoofMixin       | false
            minecraft=26.1.2 | none          | GuiExtractCompositorMixin        | false
            minecraft=26.1.2 | none          | GameRendererRenderScaleMixin     | false
            minecraft=26.1.2 | none          | LevelRendererTerrainSpikeMixin   | false
            minecraft=26.1.2 | none          | CommandEncoderSubmitMixin        | false
            minecraft=26.1.2 | none          | EntityRendererStatePoolMixin     | true
            minecraft=26.1.2 | none          | LevelRendererStatePoolMixin      | true
            minecraft=26.2   | none          | LevelRendererStatePoolMixin      | false
            minecraft=26.1.2 | none          | PlayerTabOverlayMixin            | true
            minecraft=26.2   | none          | PlayerTabOverlayMixin            | false
            minecraft=26.1.2 | none          | CameraFreecamMixin               | true
            minecraft=26.1.2 | none          | CameraPoseInvoker                | true
            minecraft=26.2   | none          | CameraFreecamMixin               | false
            minecraft=26.2   | none          | CameraPoseInvoker                | false
            minecraft=26.2   | none          | CameraMixin                      | true
            minecraft=26.1.2 | none          | LevelExtractorStatePoolMixin     | false
            minecraft=26.1.2 | none          | SetScreenMixin                   | true
            minecraft=26.1.2 | none          | DebugGizmoMixin                  | true
            minecraft=26.2   | none          | DebugGizmoMixin                  | false
            minecraft=26.1   | none          | GuiExtractEditorSpoofMixin       | true
            minecraft=26.10  | none          | WindowBorderlessMixin            | false
            minecraft=26.10  | none          | GuiExtractEditorSpoofMixin       | false
            minecraft=26.2   | none          | LevelRendererTerrainSpikeMixin   | true
            minecraft=26.2   | none          | ChunkSectionsToRenderSpikeMixin  | true
            minecraft=26.2   | none          | GuiExtractCompositorMixin        | true
            minecraft=26.2   | none          | ItemInHandRendererMixin          | true
            minecraft=26.2   | none          | FirstPersonHandsRendererMixin    | false
            minecraft=26.2   | none          | LevelExtractorEntityCullMixin    | true
            minecraft=26.2   | sodium=0.9.1  | LevelRendererTerrainSpikeMixin   | false
            minecraft=26.2   | sodium=0.9.1  | ChunkSectionsToRenderSpikeMixin  | false
            minecraft=26.2   | sodium=0.9.1  | GuiExtractCompositorMixin        | true
            minecraft=26.2-rc1 | none        | CommandEncoderSubmitMixin        | true
            minecraft=26.20  | none          | GuiExtractCompositorMixin        | false
            minecraft=26.3   | none          | FirstPersonHandsRendererMixin    | true
            minecraft=26.3   | none          | ItemInHandRendererMixin          | false
            minecraft=26.3   | none          | WindowBorderlessMixin            | false
            minecraft=26.3   | none          | HudExtractEditorSpoofMixin       | true
            minecraft=26.3   | none          | GuiScreenEditorSpoofMixin        | true
            minecraft=26.3   | none          | GuiExtractCompositorMixin        | false
            none             | none          | WindowBorderlessMixin            | false
            none             | none          | DebugScreenOverlayMixin          | true
            """)
    void clientHooksFollowTheGameVersion(String game, String other, String hook, boolean woven) {
        String mods = game == null ? other : (other == null ? game : game + "," + other);
        OstrelClientMixinPlugin plugin = new OstrelClientMixinPlugin(loader(mods));
        assertEquals(woven, plugin.shouldApplyMixin("target", "dev.ostrel.client.mixin." + hook));
    }

    @ParameterizedTest(name = "{0}: {1} -> {2}")
    @CsvSource(delimiter = '|', textBlock = """
            sodium=0.9.1+mc26.2,minecraft=26.2         | SodiumBakedQuadFastPathMixin     | true
            sodium=0.9.1+mc26.2,minecraft=26.1         | SodiumBakedQuadFastPathMixin     | false
            sodium=0.9.1+mc26.2,minecraft=26.2         | SodiumChunkCloneCacheMixin       | true
            sodium=0.9.1+mc26.2,minecraft=26.2         | SodiumJoinMeshBurstMixin         | true
            sodium=0.9.0+mc26.2,minecraft=26.2         | SodiumRebuildDedupMixin          | false
            sodium=0.9.10,minecraft=26.2               | SodiumChunkCloneCacheMixin       | false
            entity_model_features=3.2.1,sodium=0.9.0,minecraft=26.1.2 | EmfCubeSodiumFastPathMixin | true
            entity_model_features=3.2.1,sodium=0.9.0,minecraft=26.2   | EmfCubeSodiumFastPathMixin | false
            entity_model_features=3.2.1                | EmfCubeSodiumFastPathMixin       | false
            entity_model_features=3.20,sodium=0.9.0    | EmfCubeSodiumFastPathMixin       | false
            punchy=2.6.1                               | PunchyOutlineScanCacheMixin      | true
            iris=1.11.2+mc26.1                         | IrisResetPipelineMixin           | true
            iris=1.11.2+mc26.1                         | IrisShadowCullScaleMixin         | true
            iris=1.11.2+mc26.1                         | IrisShadowExtractFilterMixin     | true
            iris=1.11.2+mc26.1                         | IrisShadowFrustumMixin           | false
            iris=1.11.2+mc26.2                         | IrisShadowFrustumMixin           | true
            iris=1.11.2+mc26.20                        | IrisShadowFrustumMixin           | false
            iris=1.1.0                                 | IrisResetPipelineMixin           | false
            voxy=0.2.5                                 | VoxyEnsurePathMixin              | true
            voxy=0.2.5                                 | VoxyStorageConfigJunctionMixin   | true
            distanthorizons=3.2.0-b                    | DhRepoFileMixin                  | true
            distanthorizons=3.20.0                     | DhRepoFileMixin                  | false
            xaeroworldmap=1.46.0                       | XaeroMapSaveLoadJunctionMixin    | true
            xaeroworldmap=1.45.2                       | XaeroWorldMapJunctionDirsMixin   | true
            xaeroworldmap=1.47.0                       | XaeroWorldMapJunctionDirsMixin   | false
            xaerominimap=26.5.1                        | XaeroMinimapJunctionDirsMixin    | true
            xaerominimap=26.4.0                        | XaeroMinimapBackupJunctionMixin  | true
            xaerominimap=26.4.0                        | XaeroWaypointsJunctionMixin      | true
            xaeroplus=2.36.1                           | XaeroPlusDbBackupJunctionMixin   | true
            carpet=26.1.5                              | CarpetScriptsJunctionMixin       | true
            carpet=25.4                                | CarpetScriptsJunctionMixin       | false
            sodium=0.9.1,iris=1.11.2+mc26.2            | SomethingElseMixin               | false
            """)
    void compatibilityHooksFollowOtherModsVersions(String mods, String hook, boolean woven) {
        OstrelCompatMixinPlugin plugin = new OstrelCompatMixinPlugin(loader(mods));
        assertEquals(woven, plugin.shouldApplyMixin("target", "dev.ostrel.client.mixin.compat." + hook));
    }

    @Test
    void noCompatibilityHookWithoutItsMod() {
        OstrelCompatMixinPlugin plugin = new OstrelCompatMixinPlugin(loader("minecraft=26.2"));
        assertEquals(25, plugin.knownHooks().size());
        for (String hook : plugin.knownHooks()) {
            assertFalse(plugin.shouldApplyMixin("target", hook), hook);
        }
    }

    @Test
    void windowHintsOnlyWhenHidden() {
        assertEquals(0, dev.ostrel.client.hook.WindowHiddenHook.hints(false).length);
        org.junit.jupiter.api.Assertions.assertArrayEquals(new int[] {0x20004, 0x20001, 0x2000C},
                dev.ostrel.client.hook.WindowHiddenHook.hints(true));
    }
}

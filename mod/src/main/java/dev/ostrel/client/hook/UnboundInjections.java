package dev.ostrel.client.hook;

import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The injections this mod has no binding for on the real game: no public description of the game's (or
 * the other mod's) members they would need was found, so they are left out of the hook configurations
 * rather than attached to do nothing. Their features are off; the client start names them once.
 */
public final class UnboundInjections {
    private UnboundInjections() {}

    /** Guard key of each left-out injection, and the feature it serves, in the order they are named. */
    public static final Map<String, String> FEATURES = features();

    private static Map<String, String> features() {
        Map<String, String> m = new LinkedHashMap<>();
        // 26.1 hands the camera to freecam through CameraFreecamMixin; no versioned 26.2 source shows the
        // camera's alignWithEntity or its position and rotation setters.
        m.put("CameraMixin.alignWithEntity", "freecam's camera on 26.2");
        m.put("LevelRendererTerrainSpikeMixin.prepareChunkRenders", "terrain draw list (terrainSpike)");
        m.put("ChunkSectionsToRenderSpikeMixin.renderGroup", "terrain multi-draw (terrainMultiDraw)");
        m.put("ShaderManagerTerrainPatchMixin.getShader", "terrain multi-draw shader (terrainMultiDraw)");
        m.put("GuiGraphicsExtractorItemMixin.updateForTopItem", "GUI item model cache (guiItemResolveCache)");
        m.put("SodiumRebuildDedupMixin.scheduleRebuild", "Sodium rebuild parking (chunkRebuildDedup)");
        m.put("SodiumRebuildDedupMixin.prepareRender", "Sodium rebuild parking (chunkRebuildDedup)");
        m.put("SodiumChunkSubmitBudgetMixin.submitDeferredSectionTasks", "Sodium submit budget (chunkSubmitBudget)");
        m.put("SodiumChunkEventBudgetMixin.forEachEvent", "Sodium chunk event budget (chunkEventBudget)");
        m.put("SodiumJoinMeshBurstMixin.updateChunks", "Sodium join mesh burst (joinMeshBurst)");
        m.put("PassengerRetryMixin.setEntityPassengers", "passenger retry");
        m.put("PassengerRetryMixin.addEntity", "passenger retry");
        m.put("AvatarRendererMixin.constructed", "cosmetics and emote layers on players");
        m.put("AvatarRendererMixin.extractRenderState", "cosmetic hat, cape and custom cape");
        m.put("WingsLayerMixin.submit", "elytra hidden under a back cosmetic");
        // 26.2 moved the GUI render state's package and the extractor's constructor; no public 26.2 source
        // shows the GUI render state's new home or the constructor the compositor would take its state from.
        m.put("GuiExtractCompositorMixin.extractStart", "HUD compositor (hudCompositor)");
        m.put("GuiExtractCompositorMixin.afterReset", "HUD compositor (hudCompositor)");
        m.put("GuiExtractCompositorMixin.graphicsState", "HUD compositor (hudCompositor)");
        m.put("GuiRenderStateDivertMixin.addGuiElement", "HUD compositor (hudCompositor)");
        // No public 26.2 source shows the level renderer's draw call the upscale follows.
        m.put("GameRendererRenderScaleMixin.renderLevelStart", "render scale (renderScale)");
        m.put("GameRendererRenderScaleMixin.afterLevelRender", "render scale (renderScale)");
        m.put("GameRendererRenderScaleMixin.renderLevelReturn", "render scale (renderScale)");
        m.put("GameRendererRenderScaleMixin.renderStart", "render scale (renderScale)");
        m.put("GameRendererRenderScaleMixin.resize", "render scale (renderScale)");
        m.put("PacketProcessorMixin.processQueuedPackets", "packet budget (packetBudget)");
        m.put("PacketProcessorMixin.processQueuedPacketsReturn", "packet budget (packetBudget)");
        m.put("EntityRendererMixin.getNameTag", "name-tag badges");
        m.put("TntRendererMixin.extractRenderState", "TNT timer");
        // 26.2's section upload through a staging buffer is shown only by files that name no game version.
        m.put("SectionUploadBurstMixin.uploadStagedThroughUploader", "the game's section-upload burst on 26.2 (joinMeshBurst)");
        // Only files that name no game version show the GUI render state's private stratum test.
        m.put("GuiRenderStateMixin.hasIntersection", "GUI strata fast path (guiStrataFastPath)");
        m.put("GuiRenderStateMixin.reset", "GUI strata fast path (guiStrataFastPath)");
        // 26.x creates the GLFW window in the window's static createGlfwWindow, which only files that name
        // no game version show.
        m.put("WindowHiddenMixin.hintsBeforeCreate", "hidden game window");
        // Only files that name no game version show the chat screen's handleComponentClicked(Style, boolean).
        m.put("ChatScreenMixin.handleComponentClicked", "screenshot actions in chat");
        // No 26.x source shows the camera-entity query inside the name-tag test (shouldShowName).
        m.put("LivingEntityRendererMixin.getCameraEntity", "own name tag (selftag)");
        // Only files that name no game version show the play listener's handleSetTime and the time packet's gameTime.
        m.put("ClientPacketListenerMixin.handleSetTime", "server tick rate (TPS widget)");
        // No 26.x source shows the level data's temporary file inside LevelStorageAccess.saveLevelData.
        m.put("LevelStorageTempFileMixin.createTempFile", "junction-safe temporary file of the level data");
        // The player data's temporary file inside PlayerDataStorage.save is shown only at a commit whose game version is not known.
        m.put("PlayerDataTempFileMixin.createTempFile", "junction-safe temporary file of the player data");
        // Only files that name no game version show FileUtil.createDirectoriesSafe, and none its Files.createDirectories call.
        m.put("FileUtilDirectoriesMixin.createDirectories", "junction-safe directory creation of the game");
        // Only a decompiled class and files that name no game version show the spawn preparation's chunk radius call.
        m.put("PrepareSpawnRadiusMixin.radius", "slim spawn preparation on join (joinSpawnSlim)");
        // Only files that name no game version show GpuSurface.present on 26.2; the timer keeps the encoder's submit.
        m.put("GpuSurfacePresentMixin.presentStart", "presentation time of the present timer on 26.2");
        m.put("GpuSurfacePresentMixin.presentReturn", "presentation time of the present timer on 26.2");
        // Only files that name no game version show the GUI renderer's draw and its main-target call on 26.2.
        m.put("GuiRendererTargetMixin.mainRenderTarget", "HUD compositor (hudCompositor)");
        // The frame's GUI render call on 26.2 is shown only at a commit whose build file is not stored.
        m.put("GameRendererGuiCompositorMixin.beforeGuiRender", "HUD compositor (hudCompositor)");
        // Only files that name no game version show the debug entries' check inside Minecraft.renderFrame.
        m.put("MinecraftGpuTimerMixin.gpuTimerGate", "GPU frame time of the benchmark on 26.2");
        // Only files that name no game version show the layers' submit call inside LivingEntityRenderer.submit.
        m.put("LivingEntityRendererEmoteLayerMixin.beforeLayer", "emote pose held under the layers of a living entity");
        // Only files that name no game version show LevelRenderState.reset on 26.x; without it the pool never gets its states back.
        m.put("LevelRenderStateStatePoolMixin.reset", "entity render state pool (renderStatePool)");
        return java.util.Collections.unmodifiableMap(m);
    }

    /** The features these injections serve, each once, in order. */
    public static List<String> featuresOff() {
        return FEATURES.values().stream().distinct().toList();
    }

    /** The start-up line that names them. */
    public static String logLine() {
        return "Ostrel: not bound to this game (these features are off): " + String.join(", ", featuresOff());
    }
}

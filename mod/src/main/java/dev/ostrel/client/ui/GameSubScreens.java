package dev.ostrel.client.ui;

import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.packs.GamePacks;
import dev.ostrel.client.packs.PackHub;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.ui.editor.HudEditorModel;
import dev.ostrel.client.ui.editor.HudEditorScreen;
import dev.ostrel.client.slate.Drawn;
import dev.ostrel.client.video.HardwareProbe;
import dev.ostrel.client.video.IrisCompat;
import dev.ostrel.client.video.OstrelVideoScreen;
import dev.ostrel.client.video.SodiumOptions;
import dev.ostrel.client.video.VideoCatalogue;
import dev.ostrel.client.video.VideoPresets;
import java.util.List;
import dev.ostrel.client.platform.ScreenPort;
import java.util.Optional;

/** The screens the main screen leads to, made over the running game and shown through the screen port. */
public final class GameSubScreens {
    private GameSubScreens() {}

    private static void show(String kind, String title, Drawn screen) {
        Platform.get().screens().set(Optional.of(new SlateHost(kind, title, screen)));
    }

    private static Runnable backTo(OstrelScreen.Spot spot) {
        return () -> GameMainScreen.show(OstrelScreen.at(GameMainScreen.host(), spot));
    }

    /** The HUD editor; Esc comes back to a fresh main screen at {@code parent}. */
    public static void hudEditor(OstrelScreen.Spot parent) {
        dev.ostrel.client.analytics.SessionSummary.feature("hud_editor");
        FeaturesManager fm = FeaturesManager.get();
        HudEditorModel model = new HudEditorModel(FeaturesConfig::get, fm::hudModules, fm::setEnabled,
                () -> Platform.get().clock().currentTimeMillis());
        var clip = Platform.get().clipboard();
        HudEditorScreen editor = new HudEditorScreen(model, FeaturesConfig::get, fm::hudModules, clip::setText,
                () -> clip.text().orElse(""));
        OstrelScreen.Spot back = parent != null ? parent
                : OstrelScreen.mods(GameMainScreen.host()).spot();
        editor.onEscape(backTo(back));
        editor.onSettings(m -> GameMainScreen.show(OstrelScreen.widgetSettings(GameMainScreen.host(), m, back)));
        show("ostrel.hud_editor", HudEditorScreen.TITLE, editor);
    }

    public static void packs(OstrelScreen.Spot back) {
        Platform.get().screens().set(Optional.of(packsScreen(backTo(back))));
    }

    /** Back to a screen of the game (none: back to the game). */
    static Runnable backTo(Optional<ScreenPort.GameScreen> screen) {
        return () -> Platform.get().screens().set(screen);
    }

    /** The resource packs screen; {@code close} runs when it closes. */
    public static SlateHost packsScreen(Runnable close) {
        var repo = Platform.get().packs();
        var icons = GamePacks.icons();
        return new SlateHost(PACKS_KIND, "Resource packs", new OstrelPacksScreen(GamePacks.resourcePacks(),
                new PackHub(GamePacks.model(repo)), url -> icons.remote(url, () -> {}),
                id -> icons.installed(id, () -> {}), close, repo.resourcePackDir()));
    }

    /** The shader loader for the catalogue's rows; the pack settings screen returns to {@code parent}. */
    static VideoCatalogue.Shaders iris(java.util.function.Supplier<Object> parent) {
        return new VideoCatalogue.Shaders() {
            public boolean present() {
                return IrisCompat.present();
            }

            public boolean enabled() {
                return IrisCompat.shadersEnabled();
            }

            public void setEnabled(boolean on) {
                IrisCompat.setShadersEnabled(on);
            }

            public List<String> packs() {
                return IrisCompat.listPacks();
            }

            public String currentPack() {
                return IrisCompat.currentPack();
            }

            public void selectPack(String name) {
                IrisCompat.setPack(name);
            }

            public int shadowDistance() {
                return IrisCompat.shadowDistance();
            }

            public void setShadowDistance(int d) {
                IrisCompat.setShadowDistance(d);
            }

            public void saveShadowDistance() {
                IrisCompat.saveShadowDistance();
            }

            public void openPackSettings() {
                IrisCompat.openPackSettings(parent.get());
            }
        };
    }

    /** The shader packs screen over the shader loader; {@code close} runs when it closes. */
    public static SlateHost shadersScreen(Runnable close) {
        var icons = GamePacks.icons();
        OstrelShadersScreen.Shaders loader = new OstrelShadersScreen.Shaders() {
            public List<String> installed() {
                return IrisCompat.listPacks();
            }

            public String current() {
                return IrisCompat.currentPack();
            }

            public boolean on() {
                return IrisCompat.shadersEnabled();
            }

            public void pick(String fileName) {
                if (!fileName.equals(IrisCompat.currentPack())) {
                    IrisCompat.setPack(fileName);
                }
                if (!IrisCompat.shadersEnabled()) {
                    IrisCompat.setShadersEnabled(true);
                }
            }

            public void off() {
                IrisCompat.setShadersEnabled(false);
            }
        };
        return new SlateHost(SHADERS_KIND, "Shaders", new OstrelShadersScreen(GamePacks.shaderPacks(), loader,
                url -> icons.remote(url, () -> {}), close,
                IrisCompat.present() ? IrisCompat.packsDirectory() : null));
    }

    private static final dev.ostrel.client.base.OstrelLog LOG = new dev.ostrel.client.base.OstrelLog("ostrel");

    public static final String PACKS_KIND = "ostrel.packs";
    public static final String VIDEO_KIND = "ostrel.video";
    public static final String SHADERS_KIND = "ostrel.shaders";

    public static void video(OstrelScreen.Spot back) {
        Platform.get().screens().set(Optional.of(videoScreen(backTo(back))));
    }

    /** The video settings screen; {@code close} runs when it closes. */
    public static SlateHost videoScreen(Runnable close) {
        var p = Platform.get();
        boolean windows = p.host().osName().toLowerCase(java.util.Locale.ROOT).contains("win");
        HardwareProbe probe = HardwareProbe.get();
        // Read once per screen; the group shows only when the file can be written.
        SodiumOptions sodium = SodiumOptions.open().orElse(null);
        // Screens opened from this one come back to a fresh host over the same screen.
        OstrelVideoScreen[] self = new OstrelVideoScreen[1];
        java.util.function.Supplier<SlateHost> again = () -> new SlateHost(VIDEO_KIND, "Video settings", self[0]);
        VideoCatalogue.Shaders shaders = IrisCompat.present() ? iris(again::get) : null;
        VideoCatalogue.Mipmaps mips = new VideoCatalogue.Mipmaps(level -> p.video().updateMaxMipLevel(level),
                why -> LOG.warn("Ostrel video: mipmap rebuild unavailable \u2014 applies on restart ({})", why));
        List<VideoCatalogue.Group> groups = VideoCatalogue.build(new VideoCatalogue.Sources(p.options(), windows,
                probe.cores(), shaders, sodium, mips));
        OstrelVideoScreen.Presets presets = new OstrelVideoScreen.Presets() {
            public List<VideoPresets> values() {
                return List.of(VideoPresets.values());
            }

            public VideoPresets stored() {
                return VideoPresets.stored();
            }

            public String summary() {
                return probe.summary();
            }

            public HardwareProbe.Tier tier() {
                return probe.tier();
            }

            public void apply(VideoPresets preset) {
                preset.apply(probe.tier());
            }

            public void markCustom() {
                VideoPresets.markCustom();
            }

            public void save() {
                p.options().save();
            }
        };
        Runnable writeFiles = () -> {
            if (sodium != null) {
                sodium.flush();
            }
        };
        OstrelVideoScreen.Links links = new OstrelVideoScreen.Links(
                shaders == null ? null : () -> VideoCatalogue.shaderRows(shaders),
                () -> {
                    java.nio.file.Path dir = IrisCompat.packsDirectory();
                    if (!p.host().openFolder(dir)) {
                        LOG.warn("Ostrel video: could not open {}", dir);
                    }
                },
                () -> p.screens().set(Optional.of(shadersScreen(() -> p.screens().set(Optional.of(again.get()))))),
                mips::rebuildIfChanged);
        self[0] = new OstrelVideoScreen(groups, presets, links, writeFiles, close);
        return again.get();
    }
}

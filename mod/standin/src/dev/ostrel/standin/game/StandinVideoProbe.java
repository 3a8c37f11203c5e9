package dev.ostrel.standin.game;

import dev.ostrel.client.platform.GameWindow;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.video.HardwareProbe;
import dev.ostrel.client.video.OstrelVideoScreen;
import dev.ostrel.client.video.VideoCatalogue;
import dev.ostrel.client.video.VideoPresets;
import dev.ostrel.client.video.WindowMode;
import java.awt.image.BufferedImage;
import java.util.List;
import net.minecraft.client.CloudStatus;
import net.minecraft.client.Minecraft;
import net.minecraft.client.Options;
import org.lwjgl.glfw.GLFW;

/**
 * Test probes for the options and the video port in the loaded game: the video settings screen built on
 * the platform's options as the mod builds it, the game's option instances read directly, and the
 * window library's record of the game window.
 */
public final class StandinVideoProbe {
    private StandinVideoProbe() {}

    private static final long WINDOW = 1L;

    private static Options options() {
        return Minecraft.getInstance().options;
    }

    private static List<VideoCatalogue.Group> catalogue() {
        return VideoCatalogue.build(new VideoCatalogue.Sources(Platform.get().options(), false, 8, null, null));
    }

    private static VideoCatalogue.Row row(List<VideoCatalogue.Group> groups, String id) {
        return groups.stream().flatMap(g -> g.rows().stream()).filter(r -> r.id().equals(id)).findFirst()
                .orElseThrow();
    }

    /** The video screen on its Graphics group, laid out and drawn once so its controls have places. */
    private static OstrelVideoScreen screen(List<VideoCatalogue.Group> groups) {
        OstrelVideoScreen.Presets presets = new OstrelVideoScreen.Presets() {
            public List<VideoPresets> values() {
                return List.of(VideoPresets.values());
            }

            public VideoPresets stored() {
                return null;
            }

            public String summary() {
                return "";
            }

            public HardwareProbe.Tier tier() {
                return HardwareProbe.Tier.MID;
            }

            public void apply(VideoPresets p) {}

            public void markCustom() {}

            public void save() {}
        };
        OstrelVideoScreen v = new OstrelVideoScreen(groups, presets, () -> {});
        v.layout(1200, 760, 2);
        v.choose("Graphics");
        v.paint(new BufferedImage(1200, 760, BufferedImage.TYPE_INT_ARGB).createGraphics());
        return v;
    }

    /** Clicks the smooth-lighting switch: "row {before} game {before} -> row {after} game {after}". */
    public static String clickSmoothLighting() {
        List<VideoCatalogue.Group> groups = catalogue();
        VideoCatalogue.Row smooth = row(groups, "smoothLighting");
        OstrelVideoScreen v = screen(groups);
        String before = "row " + smooth.binding().read() + " game " + options().ambientOcclusion().get();
        float[] knob = v.switchPoint("smoothLighting");
        v.click(knob[0], knob[1]);
        return before + " -> row " + smooth.binding().read() + " game " + options().ambientOcclusion().get();
    }

    /** Sets the game's clouds to fast on its option instance, then reads the screen's clouds row. */
    public static String cloudsRowAfterGameChange() {
        options().cloudStatus().set(CloudStatus.FAST);
        return row(catalogue(), "clouds").binding().read();
    }

    /**
     * Writes the clouds row, the biome blend slider and the GUI scale chips as the screen does (and a text
     * each choice cannot hold): the game's clouds, blend and scale after, then the scale row's text.
     */
    public static String writeRows() {
        List<VideoCatalogue.Group> groups = catalogue();
        row(groups, "clouds").binding().write("OFF");
        row(groups, "biomeBlend").binding().write("5");
        row(groups, "clouds").binding().write("NOT_A_CLOUD_MODE");
        row(groups, "guiScale").binding().write("3");
        row(groups, "guiScale").binding().write("big");
        return options().cloudStatus().get() + " " + options().biomeBlendRadius().get() + " "
                + options().guiScale().get() + " " + row(groups, "guiScale").binding().read();
    }

    /** The simulation distance row: an option without a bound option instance reads as the fallback (0). */
    public static String simulationDistanceRow() {
        return row(catalogue(), "simulationDistance").binding().read();
    }

    /**
     * The render distance and frame-limit sliders against the game's whole-number option instances: each
     * case sets the game's value, reads the row, writes a text as the slider would and reads the game's
     * value and the row again ("{row} {game set} {row read} {written} {game after} {row after}", one case a line).
     */
    public static String wholeNumberRows() {
        Object[][] cases = {
            {"renderDistance", options().renderDistance(), 9, "16"},
            {"renderDistance", options().renderDistance(), 16, "7.6"},
            {"maxFps", options().framerateLimit(), 240, "60"},
            {"maxFps", options().framerateLimit(), 30, "144.4"},
        };
        StringBuilder out = new StringBuilder();
        for (Object[] c : cases) {
            @SuppressWarnings("unchecked")
            net.minecraft.client.OptionInstance<Integer> game = (net.minecraft.client.OptionInstance<Integer>) c[1];
            game.set((Integer) c[2]);
            VideoCatalogue.Row r = row(catalogue(), (String) c[0]);
            String read = r.binding().read();
            r.binding().write((String) c[3]);
            out.append(out.length() == 0 ? "" : "\n").append(c[0]).append(' ').append(c[2]).append(' ').append(read)
                    .append(' ').append(c[3]).append(' ').append(game.get()).append(' ').append(r.binding().read());
        }
        return out.toString();
    }

    /**
     * The port's device and the hardware probe over it as the game's device changes: none yet, a discrete
     * adapter on Vulkan, an integrated one on OpenGL ("{name}|{type}|{backend} -> {probe gpu} discrete
     * {probe discrete}", one case a line; "none" where the port has no device).
     */
    public static String devices() {
        String[][] cases = {
            {null, null, null},
            {"NVIDIA GeForce RTX 4070/PCIe/SSE2", "DISCRETE", "Vulkan"},
            {"Intel(R) UHD Graphics 620", "INTEGRATED", "OpenGL"},
        };
        StringBuilder out = new StringBuilder();
        for (String[] c : cases) {
            StandinClient.makeDevice(c[0], c[1], c[2]);
            var d = Platform.get().video().device();
            HardwareProbe p = HardwareProbe.probe(Platform.get().video());
            out.append(out.length() == 0 ? "" : "\n")
                    .append(d == null ? "none" : d.name() + "|" + d.type() + "|" + d.backendName())
                    .append(" -> ").append(p.gpuName()).append(" discrete ").append(p.discrete());
        }
        return out.toString();
    }

    public static String videoPortClass() {
        return Platform.get().video().getClass().getSimpleName();
    }

    /** Applies a graphics preset through the port; the game's graphics preset after. */
    public static String applyFabulous() {
        Platform.get().video().applyGraphicsPreset("FABULOUS");
        return options().graphicsPreset().get().name();
    }

    private static String placement() {
        return (String) GameInternals.call(GLFW.class, null, "windowPlacement", new Class<?>[] {long.class}, WINDOW);
    }

    private static int attribute(int attrib) {
        return (Integer) GameInternals.call(GLFW.class, null, "windowAttribute", new Class<?>[] {long.class,
            int.class}, WINDOW, attrib);
    }

    /** The window port's minimised state as the window is restored, minimised, then restored again. */
    public static String minimizeAndRestore() {
        StringBuilder out = new StringBuilder();
        for (boolean minimized : new boolean[] {false, true, false}) {
            StandinClient.minimize(minimized);
            out.append(out.length() == 0 ? "" : " ").append(Platform.get().window().iconified());
        }
        return out.toString();
    }

    /** The window port's fullscreen mode as the player toggles the game window in and out of fullscreen. */
    public static String toggleFullscreenTwice() {
        StringBuilder out = new StringBuilder().append(Platform.get().window().fullscreen());
        for (int i = 0; i < 2; i++) {
            StandinClient.askFullscreen(!Minecraft.getInstance().getWindow().isFullscreen());
            out.append(' ').append(Platform.get().window().fullscreen());
        }
        return out.toString();
    }

    /** The game window as the window library holds it: placement, then decorated/floating/auto-iconify. */
    public static String window() {
        return placement() + " decorated " + attribute(GLFW.GLFW_DECORATED) + " floating "
                + attribute(GLFW.GLFW_FLOATING) + " auto_iconify " + attribute(GLFW.GLFW_AUTO_ICONIFY);
    }

    private static void fullscreen(boolean on) {
        StandinClient.askFullscreen(on);
    }

    /** The game's own mode change, as the game runs it (the borderless hook at its start). */
    private static void gameSetMode() {
        GameInternals.call(com.mojang.blaze3d.platform.Window.class, Minecraft.getInstance().getWindow(), "setMode",
                new Class<?>[0]);
    }

    /** The player drags and resizes the windowed game window. */
    public static String moveWindow() {
        GLFW.glfwSetWindowMonitor(WINDOW, 0L, 2400, 300, 1024, 600, GLFW.GLFW_DONT_CARE);
        return window();
    }

    /**
     * The port's fullscreen request against the window's own: asked for, then cleared through the port
     * ("{port} {window} -> {port} {window}").
     */
    public static String clearRequest() {
        fullscreen(true);
        GameWindow w = Platform.get().video().gameWindow();
        String before = w.fullscreenRequested() + " " + Minecraft.getInstance().getWindow().isFullscreen();
        w.clearFullscreenRequest();
        return before + " -> " + w.fullscreenRequested() + " " + Minecraft.getInstance().getWindow().isFullscreen();
    }

    /**
     * The port re-runs the game's mode change while fullscreen is asked for, then while it is not: the
     * window's placement after each (off Windows the game's own change goes ahead both times).
     */
    public static String rerunMode() {
        fullscreen(true);
        Platform.get().video().gameWindow().rerunSetMode();
        String on = placement();
        fullscreen(false);
        Platform.get().video().gameWindow().rerunSetMode();
        return on + " | " + placement();
    }

    /**
     * Picks the exclusive fullscreen chip as the screen does: the game's switch and the window's
     * auto-iconify after ("game {switch} auto_iconify {attribute}").
     */
    public static String chooseExclusive() {
        row(catalogue(), "fullscreenMode").binding().write("exclusive");
        return "game " + options().exclusiveFullscreen().get() + " auto_iconify " + attribute(GLFW.GLFW_AUTO_ICONIFY);
    }

    /** Requests fullscreen and runs the borderless rule of a mode change on the port's game window. */
    public static String enterBorderless() {
        fullscreen(true);
        GameWindow w = Platform.get().video().gameWindow();
        boolean skipped = WindowMode.setMode(w);
        return (skipped ? "skipped " : "kept ") + window();
    }

    /**
     * Leaves fullscreen and runs the rule again: the game's own mode change goes ahead, and takes the
     * window back to the rectangle the rule remembered.
     */
    public static String leaveBorderless() {
        fullscreen(false);
        boolean skipped = WindowMode.setMode(Platform.get().video().gameWindow());
        if (!skipped) {
            gameSetMode();
        }
        return (skipped ? "skipped " : "kept ") + window();
    }
}

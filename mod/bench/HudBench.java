import dev.ostrel.client.features.FeaturesConfig;
import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.HudModule;
import dev.ostrel.client.features.OstrelHud;
import dev.ostrel.client.modules.ModuleCatalogue;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.LoaderPort;
import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.RenderSubmission;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Proxy;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;
import java.util.Optional;

/**
 * Figures for a HUD frame with a dozen widgets on: the steady frame (every widget's raster cached)
 * beside the same frame with every widget repainted, measured in the same run. Asserts nothing.
 *
 * <p>Usage: java -cp ostrel-mod.jar:gson.jar HudBench.java [frames]
 */
public final class HudBench {
    static final String[] ON = {"ping", "session", "clock", "direction", "memory", "serveraddress", "cps",
        "daycounter", "stopwatch", "infohud"};

    public static void main(String[] args) throws Exception {
        int frames = args.length > 0 ? Integer.parseInt(args[0]) : 100_000;
        Path dir = Files.createTempDirectory("hud-bench");
        ClientState state = new ClientState() {
            @Override
            public boolean hasPlayer() {
                return true;
            }

            @Override
            public int guiScale() {
                return 2;
            }

            @Override
            public int fps() {
                return 144;
            }
        };
        LoaderPort loader = new LoaderPort() {
            @Override
            public Optional<String> modVersion(String modId) {
                return Optional.empty();
            }

            @Override
            public Path gameDir() {
                return dir;
            }

            @Override
            public Path configDir() {
                return dir.resolve("config");
            }

            @Override
            public boolean isDevelopment() {
                return false;
            }
        };
        GamePlatform detached = Platform.get();
        Platform.install((GamePlatform) Proxy.newProxyInstance(GamePlatform.class.getClassLoader(),
                new Class<?>[] {GamePlatform.class}, (proxy, method, a) -> {
                    switch (method.getName()) {
                        case "state":
                            return state;
                        case "loader":
                            return loader;
                        default:
                            try {
                                return method.invoke(detached, a);
                            } catch (InvocationTargetException e) {
                                throw e.getCause();
                            }
                    }
                }));
        FeaturesManager m = FeaturesManager.init(Platform.get(), ModuleCatalogue.create());
        for (String id : ON) {
            FeaturesConfig.get().setEnabled(id, true);
        }
        RenderSubmission.Canvas canvas = new RenderSubmission.Canvas() {
            @Override
            public int width() {
                return 1920;
            }

            @Override
            public int height() {
                return 1080;
            }

            @Override
            public void blit(String textureId, int x, int y, int width, int height) {}

            @Override
            public void fill(int x, int y, int width, int height, int argb) {}

            @Override
            public void text(String text, int x, int y, int argb) {}
        };
        OstrelHud hud = m.hud();
        int widgets = 0;
        for (HudModule h : m.hudModules()) {
            widgets += h.enabled() ? 1 : 0;
        }
        System.out.printf(Locale.ROOT, "hud: %d widgets on at 1920x1080, java %s%n", widgets, Runtime.version());
        for (int i = 0; i < frames / 5; i++) {
            hud.render(canvas, state);
        }
        long t0 = System.nanoTime();
        for (int i = 0; i < frames; i++) {
            hud.render(canvas, state);
        }
        double steady = (System.nanoTime() - t0) / (double) frames;
        int repaintFrames = Math.max(1, frames / 20);
        long t1 = System.nanoTime();
        for (int i = 0; i < repaintFrames; i++) {
            for (HudModule h : m.hudModules()) {
                var layer = hud.layer(h.id());
                if (layer != null) {
                    layer.invalidate();
                }
            }
            hud.render(canvas, state);
        }
        double repaint = (System.nanoTime() - t1) / (double) repaintFrames;
        System.out.printf(Locale.ROOT, "%10.1f us/frame  steady HUD (cached rasters)%n", steady / 1000);
        System.out.printf(Locale.ROOT, "%10.1f us/frame  baseline: every widget repainted%n", repaint / 1000);
        System.out.printf(Locale.ROOT, "%10.1fx        repainting costs this much more%n", repaint / steady);
    }
}

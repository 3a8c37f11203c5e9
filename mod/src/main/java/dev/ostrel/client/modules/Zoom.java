package dev.ostrel.client.modules;

import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.Platform;
import java.util.List;

/** Hold a key to look closer; the factor eases in and out, scrolling zooms further. */
public final class Zoom extends Module {
    public static final String KEY = "key.ostrel.zoom";

    private static volatile boolean zooming;
    private static volatile double target = 3;
    private static volatile double factor = 1;
    private static long lastNanos = Long.MIN_VALUE;
    private static boolean forcedSmooth;
    private static boolean smoothBefore;

    public Zoom() {
        super("zoom", "Zoom", "Hold a key to look closer; scroll to zoom further.");
    }

    @Override
    protected List<ModuleOption> options() {
        return List.of(ModuleOption.slider("power", "Power", 3, 1.5, 8, 0.5, "\u00d7"),
                ModuleOption.bool("cinematic", "Cinematic camera", false));
    }

    @Override
    public void tick() {
        ClientState st = Platform.get().state();
        boolean held = FeaturesManager.get().key(KEY).map(k -> k.isDown()).orElse(false);
        boolean want = enabled() && held && st.mouseCaptured();
        if (want && !zooming) {
            start(st);
        } else if (!want && zooming) {
            end(st);
        }
    }

    private void start(ClientState st) {
        zooming = true;
        target = floatOption("power");
        if (boolOption("cinematic") && !st.smoothCamera()) {
            smoothBefore = false;
            st.setSmoothCamera(true);
            forcedSmooth = true;
        }
    }

    private static void end(ClientState st) {
        zooming = false;
        if (forcedSmooth) {
            st.setSmoothCamera(smoothBefore);
            forcedSmooth = false;
        }
    }

    @Override
    public void onToggled(boolean on) {
        if (!on && zooming) {
            end(Platform.get().state());
        }
    }

    /** Every frame: eases the factor toward its goal and divides the field of view by it. */
    public static double applyToFov(double fov) {
        return fov / advance(Platform.get().clock().nanoTime());
    }

    static synchronized double advance(long now) {
        double dt = lastNanos == Long.MIN_VALUE ? 0.016 : Math.min(0.1, (now - lastNanos) / 1e9);
        lastNanos = now;
        double goal = zooming ? target : 1;
        factor += (goal - factor) * (1 - Math.exp(-16 * dt));
        if (!zooming && Math.abs(factor - 1) < 0.005) {
            factor = 1;
        }
        return factor;
    }

    public static boolean consumeScroll(double amount) {
        if (!zooming) {
            return false;
        }
        target = Math.max(1.5, Math.min(10, target * Math.pow(1.18, amount)));
        return true;
    }

    public static double scaleLook(double delta) {
        return factor > 1.001 ? delta / factor : delta;
    }

    public static boolean zooming() {
        return zooming;
    }

    public static double factor() {
        return factor;
    }

    public static double target() {
        return target;
    }

    static synchronized void reset() {
        zooming = false;
        target = 3;
        factor = 1;
        lastNanos = Long.MIN_VALUE;
        forcedSmooth = false;
    }
}

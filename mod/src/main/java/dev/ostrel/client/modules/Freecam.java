package dev.ostrel.client.modules;

import dev.ostrel.client.features.FeaturesManager;
import dev.ostrel.client.features.Module;
import dev.ostrel.client.features.ModuleOption;
import dev.ostrel.client.features.OstrelHud;
import dev.ostrel.client.platform.ClientState;
import dev.ostrel.client.platform.Platform;
import java.util.List;

/** The free camera: the camera flies while the player's body stays put. */
public final class Freecam extends Module implements FeaturesManager.KeyedModule, OstrelHud.Badged {
    private static volatile boolean active;
    private static double x, y, z, yaw, pitch;
    private static double vx, vy, vz;
    private static double range;
    private static double speed;
    private static String perspectiveBefore;
    private static String dimension;
    private static int hurtTime;
    private static float health;
    private static long lastNanos = Long.MIN_VALUE;
    private static boolean parked;
    private static volatile Freecam instance;
    private static volatile boolean noCamera;

    public Freecam() {
        super("freecam", "Freecam", "Fly the camera freely through your world; your body stays put. Meant for "
                + "singleplayer and private servers \u2014 most public servers prohibit this.");
        instance = this;
    }

    @Override
    protected List<ModuleOption> options() {
        return List.of(ModuleOption.slider("speed", "Fly speed", 8, 2, 40, 1, " b/s"),
                ModuleOption.choice("range", "Range", "unlimited", "16", "32", "unlimited"));
    }

    private double rangeOption() {
        return switch (option("range")) {
            case "16" -> 16;
            case "32" -> 32;
            default -> 0;
        };
    }

    /** A press of the freecam key. */
    @Override
    public void keyPressed(String key) {
        onKey();
    }

    /** The HUD's "FREECAM" badge shows while the camera is detached. */
    @Override
    public boolean badgeShown() {
        return active;
    }

    /**
     * Whether the game's camera can be handed to freecam on this game; without it the key does nothing, so the
     * player is never left frozen with a camera that does not move.
     */
    public static void cameraHandedOver(boolean bound) {
        noCamera = !bound;
        if (!bound) {
            exit();
        }
    }

    public static void onKey() {
        Freecam m = instance;
        if (active) {
            exit();
            return;
        }
        if (noCamera) {
            return;
        }
        ClientState st = Platform.get().state();
        if (m == null || !m.enabled() || !Platform.get().world().hasLevel() || !st.hasPlayer()) {
            return;
        }
        double[] cam = st.cameraPose();
        if (cam != null) {
            x = cam[0];
            y = cam[1];
            z = cam[2];
            yaw = cam[3];
            pitch = cam[4];
        } else {
            x = st.x();
            y = st.y() + st.eyeHeight();
            z = st.z();
            yaw = st.yaw();
            pitch = st.pitch();
        }
        vx = vy = vz = 0;
        range = m.rangeOption();
        speed = m.floatOption("speed");
        perspectiveBefore = st.perspective();
        st.setPerspective("third_back");
        dimension = st.dimension();
        hurtTime = st.hurtTime();
        health = st.health();
        lastNanos = Long.MIN_VALUE;
        active = true;
    }

    @Override
    public void tick() {
        if (!active || parked) {
            return;
        }
        ClientState st = Platform.get().state();
        range = rangeOption();
        if (!enabled() || !st.hasPlayer() || !Platform.get().world().hasLevel() || st.dead() || st.health() <= 0
                || !st.dimension().equals(dimension) || st.hurtTime() > hurtTime || st.health() < health) {
            exit();
            return;
        }
        hurtTime = st.hurtTime();
        health = st.health();
        if (st.perspective().equals("first")) {
            st.setPerspective("third_back");
        }
    }

    @Override
    public void onToggled(boolean on) {
        if (!on && active) {
            exit();
        }
    }

    public static void exit() {
        if (!active) {
            return;
        }
        active = false;
        parked = false;
        vx = vy = vz = 0;
        if (perspectiveBefore != null) {
            Platform.get().state().setPerspective(perspectiveBefore);
        }
    }

    /** Registers the exit on disconnect. */
    public static void hook() {
        Platform.get().events().onDisconnect(Freecam::exit);
    }

    /** Every frame before the camera takes its pose. */
    public static void advance() {
        advance(Platform.get().clock().nanoTime());
    }

    static synchronized void advance(long now) {
        if (!active) {
            return;
        }
        double dt = lastNanos == Long.MIN_VALUE ? 0.016 : Math.min(0.1, (now - lastNanos) / 1e9);
        lastNanos = now;
        if (parked) {
            return;
        }
        ClientState st = Platform.get().state();
        double fwd = 0, strafe = 0, rise = 0;
        if (st.mouseCaptured()) {
            fwd = key(st, "forward") - key(st, "back");
            strafe = key(st, "left") - key(st, "right");
            rise = key(st, "jump") - key(st, "sneak");
        }
        double psi = Math.toRadians(yaw);
        double theta = Math.toRadians(pitch);
        double dx = fwd * -Math.sin(psi) * Math.cos(theta) + strafe * Math.cos(psi);
        double dy = fwd * -Math.sin(theta) + rise;
        double dz = fwd * Math.cos(psi) * Math.cos(theta) + strafe * Math.sin(psi);
        double len = Math.sqrt(dx * dx + dy * dy + dz * dz);
        if (len > 1) {
            dx /= len;
            dy /= len;
            dz /= len;
        }
        double k = 1 - Math.exp(-12 * dt);
        vx += (dx * speed - vx) * k;
        vy += (dy * speed - vy) * k;
        vz += (dz * speed - vz) * k;
        x += vx * dt;
        y += vy * dt;
        z += vz * dt;
        if (range > 0) {
            double ex = st.x();
            double ey = st.y() + st.eyeHeight();
            double ez = st.z();
            double ox = x - ex, oy = y - ey, oz = z - ez;
            double d = Math.sqrt(ox * ox + oy * oy + oz * oz);
            if (d > range && d > 1e-6) {
                double nx = ox / d, ny = oy / d, nz = oz / d;
                x = ex + nx * range;
                y = ey + ny * range;
                z = ez + nz * range;
                double out = vx * nx + vy * ny + vz * nz;
                if (out > 0) {
                    vx -= out * nx;
                    vy -= out * ny;
                    vz -= out * nz;
                }
            }
        }
    }

    private static double key(ClientState st, String binding) {
        return st.movementDown(binding) ? 1 : 0;
    }

    /** Mouse movement turns the camera, not the player, while active. */
    public static boolean turnCamera(double dx, double dy) {
        if (!active) {
            return false;
        }
        ClientState st = Platform.get().state();
        double s = st.mouseSensitivity() * 0.6 + 0.2;
        double f = s * s * s * 8;
        double ddx = dx * f * 0.15 * (st.invertX() ? -1 : 1);
        double ddy = dy * f * 0.15 * (st.invertY() ? -1 : 1);
        yaw = (yaw + ddx) % 360;
        pitch = Math.max(-90, Math.min(90, pitch + ddy));
        return true;
    }

    public static boolean consumeScroll(double amount) {
        if (!active) {
            return false;
        }
        speed = Math.max(1, Math.min(60, speed * Math.pow(1.18, amount)));
        return true;
    }

    public static void devPark(double px, double py, double pz, double pyaw, double ppitch) {
        x = px;
        y = py;
        z = pz;
        yaw = pyaw;
        pitch = ppitch;
        vx = vy = vz = 0;
        range = 0;
        parked = true;
        if (!active) {
            perspectiveBefore = Platform.get().state().perspective();
            active = true;
        }
    }

    public static void devRelease() {
        exit();
    }

    public static boolean active() {
        return active;
    }

    public static double x() {
        return x;
    }

    public static double y() {
        return y;
    }

    public static double z() {
        return z;
    }

    public static double yaw() {
        return yaw;
    }

    public static double pitch() {
        return pitch;
    }

    public static double speed() {
        return speed;
    }

    public static void setActive(boolean on) {
        if (!on) {
            exit();
        }
    }
}

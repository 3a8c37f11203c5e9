package dev.ostrel.standin.game;

import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ScreenPort;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * The stand-in's player avatar: the skin's boxes (head with its hat layer, body, arms, legs) ray-cast
 * orthographically one GUI pixel at a time, turned by the body yaw and tilted by the camera; worn pieces show
 * as a coloured box at their slot. The face is the skin's face with the hat layer over it.
 */
public final class StandinAvatars {
    private StandinAvatars() {}

    public static final int SKIN = 64;

    /**
     * A box in model pixels (1/16 block, feet at y 0, the face towards +z): its skin origin (−1 for a plain
     * colour), whether it is an overlay layer (its clear texels let the ray through) and its plain colour.
     */
    record Box(double x0, double y0, double z0, double x1, double y1, double z1, int u, int v, boolean overlay,
               int colour) {}

    private static final List<Box> BODY = List.of(
            new Box(-4, 24, -4, 4, 32, 4, 0, 0, false, 0),
            new Box(-4.5, 23.5, -4.5, 4.5, 32.5, 4.5, 32, 0, true, 0),
            new Box(-4, 12, -2, 4, 24, 2, 16, 16, false, 0),
            new Box(-8, 12, -2, -4, 24, 2, 40, 16, false, 0),
            new Box(4, 12, -2, 8, 24, 2, 32, 48, false, 0),
            new Box(-4, 0, -2, 0, 12, 2, 0, 16, false, 0),
            new Box(0, 0, -2, 4, 12, 2, 16, 48, false, 0));

    /** The stand-in's own default skin: plain colours in the usual 64 × 64 layout, a fringe on the hat layer. */
    public static int[] defaultSkin() {
        int[] s = new int[SKIN * SKIN];
        fill(s, 0, 0, 32, 16, 0xFF8D5A3B);          // head, all sides
        fill(s, 8, 8, 8, 8, 0xFFC89270);            // face
        fill(s, 8, 0, 8, 8, 0xFF4A2F1F);            // top of the head: hair
        fill(s, 9, 12, 2, 1, 0xFFFFFFFF);
        fill(s, 13, 12, 2, 1, 0xFFFFFFFF);
        fill(s, 10, 12, 1, 1, 0xFF2D4F8C);
        fill(s, 13, 12, 1, 1, 0xFF2D4F8C);
        fill(s, 11, 14, 2, 1, 0xFF7A4A36);
        fill(s, 40, 8, 8, 2, 0xFF4A2F1F);           // hat layer: a fringe over the forehead
        fill(s, 16, 16, 24, 16, 0xFF2F7F8F);        // body: shirt
        fill(s, 40, 16, 16, 16, 0xFF2F7F8F);        // right arm: sleeve
        fill(s, 40, 20, 16, 12, 0xFFC89270);        // hand and forearm
        fill(s, 40, 20, 16, 4, 0xFF2F7F8F);
        fill(s, 32, 48, 16, 16, 0xFF2F7F8F);        // left arm
        fill(s, 32, 52, 16, 12, 0xFFC89270);
        fill(s, 32, 52, 16, 4, 0xFF2F7F8F);
        fill(s, 0, 16, 16, 16, 0xFF34386B);         // right leg: trousers
        fill(s, 0, 29, 16, 3, 0xFF3B3B3B);          // shoes
        fill(s, 16, 48, 16, 16, 0xFF34386B);        // left leg
        fill(s, 16, 61, 16, 3, 0xFF3B3B3B);
        return s;
    }

    private static void fill(int[] skin, int u, int v, int w, int h, int argb) {
        for (int y = v; y < v + h; y++) {
            for (int x = u; x < u + w; x++) {
                skin[y * SKIN + x] = argb;
            }
        }
    }

    /** The face (u 8, v 8) and over it the hat layer (u 40, v 8), eight skin pixels across the square. */
    public static boolean drawFace(RenderSubmission.Canvas canvas, int[] skin, int x, int y, int size) {
        if (skin == null || skin.length != SKIN * SKIN || size <= 0) {
            return false;
        }
        for (int j = 0; j < 8; j++) {
            int py0 = y + j * size / 8;
            int py1 = y + (j + 1) * size / 8;
            for (int i = 0; i < 8; i++) {
                int px0 = x + i * size / 8;
                int px1 = x + (i + 1) * size / 8;
                if (px1 <= px0 || py1 <= py0) {
                    continue;
                }
                int face = skin[(8 + j) * SKIN + 8 + i] | 0xFF000000;
                int hat = skin[(8 + j) * SKIN + 40 + i];
                canvas.fill(px0, py0, px1 - px0, py1 - py0, over(hat, face));
            }
        }
        return true;
    }

    /** {@code top} over an opaque {@code bottom}. */
    static int over(int top, int bottom) {
        int a = top >>> 24;
        if (a == 0) {
            return bottom;
        }
        if (a == 255) {
            return top;
        }
        int r = (((top >> 16) & 255) * a + ((bottom >> 16) & 255) * (255 - a)) / 255;
        int g = (((top >> 8) & 255) * a + ((bottom >> 8) & 255) * (255 - a)) / 255;
        int b = ((top & 255) * a + (bottom & 255) * (255 - a)) / 255;
        return 0xFF000000 | r << 16 | g << 8 | b;
    }

    /** A worn piece as a box at its slot, coloured from its id. */
    static Box piece(String slot, String id) {
        int c = 0xFF000000 | (id.hashCode() * 0x9E3779B1 >>> 8 & 0xFFFFFF) | 0x404040;
        return switch (slot) {
            case "head" -> new Box(-5, 33.5, -5, 5, 35, 5, -1, -1, false, c);
            case "back" -> new Box(-5, 6, -4.5, 5, 23, -2.5, -1, -1, false, c);
            case "waist" -> new Box(-4.5, 11, -2.5, 4.5, 13, 2.5, -1, -1, false, c);
            case "feet" -> new Box(-4.5, -0.5, -2.5, 4.5, 2, 3, -1, -1, false, c);
            default -> new Box(10, 0, -3, 16, 6, 3, -1, -1, false, c);
        };
    }

    /** Draws the avatar of a view into its rectangle, one fill per GUI pixel; false when nothing is drawn. */
    public static boolean drawAvatar(RenderSubmission.Canvas canvas, int[] skin, ScreenPort.AvatarView view) {
        int[] px = render(skin, view);
        if (px == null) {
            return false;
        }
        int w = view.x1() - view.x0();
        for (int i = 0; i < px.length; i++) {
            if (px[i] != 0) {
                canvas.fill(view.x0() + i % w, view.y0() + i / w, 1, 1, px[i]);
            }
        }
        return true;
    }

    /**
     * The avatar of a view as ARGB pixels, one per GUI pixel of its rectangle, row by row (0 where nothing is
     * hit); null for an empty rectangle or no skin.
     */
    public static int[] render(int[] skin, ScreenPort.AvatarView view) {
        int w = view.x1() - view.x0();
        int h = view.y1() - view.y0();
        if (skin == null || skin.length != SKIN * SKIN || w <= 0 || h <= 0 || !(view.size() > 0)) {
            return null;
        }
        List<Box> boxes = new ArrayList<>(BODY);
        for (Map.Entry<String, String> e : view.loadout().entrySet()) {
            boxes.add(piece(e.getKey(), e.getValue()));
        }
        double perPixel = 16.0 / view.size();
        double target = view.targetY() * 16;
        double yaw = Math.toRadians(view.bodyYaw() - 180);
        double tilt = Math.toRadians(view.cameraTilt());
        double cy = Math.cos(yaw), sy = Math.sin(yaw), ct = Math.cos(tilt), st = Math.sin(tilt);
        // The view direction and the screen's axes in model space: the camera looks along -z, pitched down by
        // the tilt, and the figure is turned by the yaw.
        double[] dir = unturn(0, -st, -ct, cy, sy);
        double[] right = unturn(1, 0, 0, cy, sy);
        double[] up = unturn(0, ct, -st, cy, sy);
        int[] out = new int[w * h];
        for (int py = 0; py < h; py++) {
            for (int px = 0; px < w; px++) {
                double sx = (px + 0.5 - w / 2.0) * perPixel;
                double syv = -(py + 0.5 - h / 2.0) * perPixel;
                double ox = right[0] * sx + up[0] * syv - dir[0] * 64;
                double oy = target + right[1] * sx + up[1] * syv - dir[1] * 64;
                double oz = right[2] * sx + up[2] * syv - dir[2] * 64;
                out[py * w + px] = cast(skin, boxes, ox, oy, oz, dir);
            }
        }
        return out;
    }

    /** A view-space vector turned back by the figure's yaw, into model space. */
    private static double[] unturn(double x, double y, double z, double cos, double sin) {
        return new double[] {x * cos + z * sin, y, -x * sin + z * cos};
    }

    /** The colour of the nearest opaque surface along the ray, shaded by its side; 0 for none. */
    private static int cast(int[] skin, List<Box> boxes, double ox, double oy, double oz, double[] d) {
        double best = Double.MAX_VALUE;
        int colour = 0;
        for (Box b : boxes) {
            double t0 = -Double.MAX_VALUE;
            double t1 = Double.MAX_VALUE;
            int axis = -1;
            double[] o = {ox, oy, oz};
            double[] lo = {b.x0(), b.y0(), b.z0()};
            double[] hi = {b.x1(), b.y1(), b.z1()};
            boolean miss = false;
            for (int a = 0; a < 3 && !miss; a++) {
                if (Math.abs(d[a]) < 1e-9) {
                    miss = o[a] < lo[a] || o[a] > hi[a];
                    continue;
                }
                double ta = (lo[a] - o[a]) / d[a];
                double tb = (hi[a] - o[a]) / d[a];
                double near = Math.min(ta, tb);
                if (near > t0) {
                    t0 = near;
                    axis = a;
                }
                t1 = Math.min(t1, Math.max(ta, tb));
                miss = t0 > t1;
            }
            if (miss || axis < 0 || t0 >= best) {
                continue;
            }
            double hx = ox + d[0] * t0, hy = oy + d[1] * t0, hz = oz + d[2] * t0;
            int c = b.u() < 0 ? b.colour() : texel(skin, b, axis, d[axis] > 0, hx, hy, hz);
            if (!b.overlay()) {
                c |= 0xFF000000;
            }
            if ((c >>> 24) == 0) {
                continue;
            }
            best = t0;
            double shade = axis == 1 ? (d[1] < 0 ? 1.0 : 0.55) : axis == 0 ? 0.78 : (d[2] < 0 ? 0.95 : 0.7);
            colour = shadeOf(c, shade);
        }
        return colour;
    }

    private static int shadeOf(int argb, double k) {
        int r = (int) (((argb >> 16) & 255) * k);
        int g = (int) (((argb >> 8) & 255) * k);
        int b = (int) ((argb & 255) * k);
        return 0xFF000000 | r << 16 | g << 8 | b;
    }

    /** The skin texel of a box's side at a hit point, in the usual cube layout of the skin. */
    private static int texel(int[] skin, Box b, int axis, boolean positiveRay, double x, double y, double z) {
        int w = (int) Math.round(b.x1() - b.x0());
        int h = (int) Math.round(b.y1() - b.y0());
        int dd = (int) Math.round(b.z1() - b.z0());
        // The hat layer is half a pixel larger all round; its texels keep the head's eight-pixel grid.
        if (w == 9) {
            w = 8;
            h = 8;
            dd = 8;
        }
        double fx = (x - b.x0()) / (b.x1() - b.x0()) * w;
        double fy = (b.y1() - y) / (b.y1() - b.y0()) * h;
        double fz = (z - b.z0()) / (b.z1() - b.z0()) * dd;
        int u;
        int v;
        if (axis == 2 && !positiveRay) {          // front (+z)
            u = b.u() + dd + clamp(fx, w);
            v = b.v() + dd + clamp(fy, h);
        } else if (axis == 2) {                   // back (-z)
            u = b.u() + 2 * dd + w + clamp(w - fx, w);
            v = b.v() + dd + clamp(fy, h);
        } else if (axis == 0 && positiveRay) {    // the figure's right side (-x)
            u = b.u() + clamp(fz, dd);
            v = b.v() + dd + clamp(fy, h);
        } else if (axis == 0) {                   // the figure's left side (+x)
            u = b.u() + dd + w + clamp(dd - fz, dd);
            v = b.v() + dd + clamp(fy, h);
        } else if (!positiveRay) {                // top
            u = b.u() + dd + clamp(fx, w);
            v = b.v() + clamp(fz, dd);
        } else {                                  // bottom
            u = b.u() + dd + w + clamp(fx, w);
            v = b.v() + clamp(fz, dd);
        }
        if (u < 0 || v < 0 || u >= SKIN || v >= SKIN) {
            return 0;
        }
        return skin[v * SKIN + u];
    }

    private static int clamp(double f, int n) {
        return Math.max(0, Math.min(n - 1, (int) Math.floor(f)));
    }
}

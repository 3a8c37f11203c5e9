package dev.ostrel.client.perf.occlusion;

/**
 * Decides whether a box can be seen from the camera through the blocks of an opacity source: voxel
 * walks from the camera to up to 16 feature points of the box, with a cache shared by one pass.
 */
public final class OcclusionCuller {
    public static final double INFLATE = 0.5;
    public static final int MAX_CACHED_VOXELS = 4096;
    public static final int MAX_STEPS = 1024;
    static final double INSET = 0.0001;

    private final VisibilityCache cache;
    private final int[] trail = new int[MAX_STEPS * 3];
    private final double[] points = new double[16 * 3];
    private OpacityProvider opacity;
    private long traces;

    public OcclusionCuller(VisibilityCache cache) {
        this.cache = cache;
    }

    public VisibilityCache cache() {
        return cache;
    }

    public void bind(OpacityProvider provider) {
        this.opacity = provider;
    }

    /** Traces run since creation (for benchmarks and tests). */
    public long traces() {
        return traces;
    }

    /** Whether the box can be seen; any failure answers visible. */
    public boolean isVisible(double minX, double minY, double minZ, double maxX, double maxY, double maxZ,
                             double camX, double camY, double camZ) {
        try {
            return test(minX - INFLATE, minY - INFLATE, minZ - INFLATE, maxX + INFLATE, maxY + INFLATE, maxZ + INFLATE,
                    camX, camY, camZ);
        } catch (RuntimeException e) {
            return true;
        }
    }

    private static int side(double c, double min, double max) {
        return c < min ? -1 : c > max ? 1 : 0;
    }

    private boolean test(double x0, double y0, double z0, double x1, double y1, double z1,
                         double cx, double cy, double cz) {
        int sx = side(cx, x0, x1);
        int sy = side(cy, y0, y1);
        int sz = side(cz, z0, z1);
        if (sx == 0 && sy == 0 && sz == 0) {
            return true;
        }
        int vx0 = (int) Math.floor(x0);
        int vy0 = (int) Math.floor(y0);
        int vz0 = (int) Math.floor(z0);
        int vx1 = (int) Math.floor(x1);
        int vy1 = (int) Math.floor(y1);
        int vz1 = (int) Math.floor(z1);
        long voxels = (long) (vx1 - vx0 + 1) * (vy1 - vy0 + 1) * (vz1 - vz0 + 1);
        boolean cached = voxels <= MAX_CACHED_VOXELS;
        if (cached) {
            boolean allHidden = true;
            for (int x = vx0; x <= vx1; x++) {
                for (int y = vy0; y <= vy1; y++) {
                    for (int z = vz0; z <= vz1; z++) {
                        int s = cache.get(x, y, z);
                        if (s == VisibilityCache.VISIBLE) {
                            return true;
                        }
                        allHidden &= s == VisibilityCache.HIDDEN;
                    }
                }
            }
            if (allHidden) {
                return false;
            }
        }
        int n = 0;
        n = point(n, (x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
        if (sx != 0) {
            double fx = sx < 0 ? x0 + INSET : x1 - INSET;
            n = face(n, 0, fx, y0, y1, z0, z1);
        }
        if (sy != 0) {
            double fy = sy < 0 ? y0 + INSET : y1 - INSET;
            n = face(n, 1, fy, x0, x1, z0, z1);
        }
        if (sz != 0) {
            double fz = sz < 0 ? z0 + INSET : z1 - INSET;
            n = face(n, 2, fz, x0, x1, y0, y1);
        }
        for (int i = 0; i < n; i++) {
            if (trace(cx, cy, cz, points[i * 3], points[i * 3 + 1], points[i * 3 + 2])) {
                return true;
            }
        }
        if (cached) {
            for (int x = vx0; x <= vx1; x++) {
                for (int y = vy0; y <= vy1; y++) {
                    for (int z = vz0; z <= vz1; z++) {
                        if (cache.get(x, y, z) == VisibilityCache.UNKNOWN) {
                            cache.set(x, y, z, VisibilityCache.HIDDEN);
                        }
                    }
                }
            }
        }
        return false;
    }

    private int point(int n, double x, double y, double z) {
        if (n >= 16) {
            return n;
        }
        points[n * 3] = x;
        points[n * 3 + 1] = y;
        points[n * 3 + 2] = z;
        return n + 1;
    }

    /** The face on axis at coordinate f, spanning [a0, a1] × [b0, b1] on the other two axes in order. */
    private int face(int n, int axis, double f, double a0, double a1, double b0, double b1) {
        double[][] uv = {{(a0 + a1) / 2, (b0 + b1) / 2}, {a0 + INSET, b0 + INSET}, {a1 - INSET, b0 + INSET},
                {a0 + INSET, b1 - INSET}, {a1 - INSET, b1 - INSET}};
        for (double[] p : uv) {
            n = switch (axis) {
                case 0 -> point(n, f, p[0], p[1]);
                case 1 -> point(n, p[0], f, p[1]);
                default -> point(n, p[0], p[1], f);
            };
        }
        return n;
    }

    /** A voxel walk from the camera to a target point: true when no opaque full cube lies between. */
    boolean trace(double px, double py, double pz, double qx, double qy, double qz) {
        traces++;
        int x = (int) Math.floor(px);
        int y = (int) Math.floor(py);
        int z = (int) Math.floor(pz);
        int ex = (int) Math.floor(qx);
        int ey = (int) Math.floor(qy);
        int ez = (int) Math.floor(qz);
        double dx = qx - px;
        double dy = qy - py;
        double dz = qz - pz;
        if ((x == ex && y == ey && z == ez) || (dx == 0 && dy == 0 && dz == 0)) {
            return true;
        }
        int stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0;
        int stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        int stepZ = dz > 0 ? 1 : dz < 0 ? -1 : 0;
        double tdx = stepX == 0 ? Double.POSITIVE_INFINITY : Math.abs(1 / dx);
        double tdy = stepY == 0 ? Double.POSITIVE_INFINITY : Math.abs(1 / dy);
        double tdz = stepZ == 0 ? Double.POSITIVE_INFINITY : Math.abs(1 / dz);
        double tx = boundary(stepX, x, px, dx);
        double ty = boundary(stepY, y, py, dy);
        double tz = boundary(stepZ, z, pz, dz);
        int len = 0;
        for (int step = 0; step < MAX_STEPS; step++) {
            if (tx < ty) {
                if (tx < tz) {
                    x += stepX;
                    tx += tdx;
                } else {
                    z += stepZ;
                    tz += tdz;
                }
            } else if (ty < tz) {
                y += stepY;
                ty += tdy;
            } else {
                z += stepZ;
                tz += tdz;
            }
            if (x == ex && y == ey && z == ez) {
                for (int i = 0; i < len; i += 3) {
                    cache.set(trail[i], trail[i + 1], trail[i + 2], VisibilityCache.VISIBLE);
                }
                cache.set(x, y, z, VisibilityCache.VISIBLE);
                return true;
            }
            if (tx > 1 && ty > 1 && tz > 1) {
                return true;
            }
            if (opacity.isOpaqueFullCube(x, y, z)) {
                return false;
            }
            if (len < trail.length) {
                trail[len++] = x;
                trail[len++] = y;
                trail[len++] = z;
            }
        }
        return true;
    }

    private static double boundary(int step, int voxel, double p, double d) {
        if (step > 0) {
            return (voxel + 1 - p) / d;
        }
        if (step < 0) {
            return (voxel - p) / d;
        }
        return Double.POSITIVE_INFINITY;
    }
}

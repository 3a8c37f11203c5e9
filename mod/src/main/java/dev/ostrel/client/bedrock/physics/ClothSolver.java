package dev.ostrel.client.bedrock.physics;

import java.util.Arrays;

/**
 * A rectangular Verlet sheet pinned at its top row, in model units with Y up (the file's convention).
 * Offsets and orientations per point are what the bones receive.
 */
public final class ClothSolver {
    public static final double GRAVITY_ACCEL = 0.2;
    public static final double MAX_STEP_PER_LINK = 0.4;
    public static final double MAX_STRETCH = 1.06;
    public static final double WIND_ACCEL = 0.25;
    public static final double CARRIER_ACCEL = 0.6;

    /** A vertical capsule: axis at (x, z) from bottom to top, with a radius. */
    public record Capsule(double x, double z, double bottom, double top, double radius) {
        public static final Capsule BODY = new Capsule(0, 0, 10, 24, 4.6);
    }

    private final int rows;
    private final int cols;
    private final double[] rest;
    private final double[] cur;
    private final double[] prev;
    private final double[] rowRest;
    private final double[] colRest;
    private final double maxStep;
    private final double[] rotation;
    private final double[] lastOffset;
    private final double[] lastRotation;

    /** {@code restPoints} holds rows x cols points, 3 values each, row by row. */
    public ClothSolver(int rows, int cols, double[] restPoints) {
        if (rows < 2 || cols < 1 || restPoints.length != rows * cols * 3) {
            throw new IllegalArgumentException("cloth needs at least 2 rows and 1 column of points");
        }
        this.rows = rows;
        this.cols = cols;
        rest = restPoints.clone();
        cur = restPoints.clone();
        prev = restPoints.clone();
        rowRest = new double[rows * cols];
        colRest = new double[rows * cols];
        double shortest = Double.MAX_VALUE;
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < cols; c++) {
                if (c + 1 < cols) {
                    rowRest[r * cols + c] = dist(rest, idx(r, c), idx(r, c + 1));
                    if (rowRest[r * cols + c] > 1e-6) {
                        shortest = Math.min(shortest, rowRest[r * cols + c]);
                    }
                }
                if (r + 1 < rows) {
                    colRest[r * cols + c] = dist(rest, idx(r, c), idx(r + 1, c));
                    if (colRest[r * cols + c] > 1e-6) {
                        shortest = Math.min(shortest, colRest[r * cols + c]);
                    }
                }
            }
        }
        maxStep = shortest == Double.MAX_VALUE ? MAX_STEP_PER_LINK : MAX_STEP_PER_LINK * shortest;
        rotation = new double[rows * cols * 3];
        lastOffset = new double[rows * cols * 3];
        lastRotation = new double[rows * cols * 3];
    }

    private int idx(int r, int c) {
        return (r * cols + c) * 3;
    }

    private static double dist(double[] p, int i, int j) {
        double dx = p[j] - p[i];
        double dy = p[j + 1] - p[i + 1];
        double dz = p[j + 2] - p[i + 2];
        return Math.sqrt(dx * dx + dy * dy + dz * dz);
    }

    public int rows() {
        return rows;
    }

    public int cols() {
        return cols;
    }

    /** Current position component k (0..2) of a point. */
    public double position(int r, int c, int k) {
        return cur[idx(r, c) + k];
    }

    public double offset(int point, int k) {
        return cur[point * 3 + k] - rest[point * 3 + k];
    }

    public double previousOffset(int point, int k) {
        return lastOffset[point * 3 + k];
    }

    public double rotation(int point, int k) {
        return rotation[point * 3 + k];
    }

    public double previousRotation(int point, int k) {
        return lastRotation[point * 3 + k];
    }

    public void reset() {
        System.arraycopy(rest, 0, cur, 0, rest.length);
        System.arraycopy(rest, 0, prev, 0, rest.length);
        Arrays.fill(rotation, 0);
        Arrays.fill(lastOffset, 0);
        Arrays.fill(lastRotation, 0);
    }

    public void tick(double gravity, double wind, double stiffness, double damping, int iterations, double forward,
            double lateral, double vertical, Capsule capsule) {
        for (int i = 0; i < cur.length; i++) {
            lastOffset[i] = cur[i] - rest[i];
        }
        System.arraycopy(rotation, 0, lastRotation, 0, rotation.length);
        double keep = Double.isFinite(damping) ? Math.max(0, Math.min(1, damping)) : 0.85;
        double k = Double.isFinite(stiffness) ? Math.max(0, Math.min(1, stiffness)) : 0.5;
        int passes = Math.max(1, Math.min(8, iterations));
        double ax = -lateral * CARRIER_ACCEL;
        double ay = -vertical * CARRIER_ACCEL - Math.max(gravity, 0) * GRAVITY_ACCEL;
        double az = forward * CARRIER_ACCEL + wind * WIND_ACCEL;
        for (int i = cols * 3; i < cur.length; i += 3) {
            double sx = (cur[i] - prev[i]) * keep + ax;
            double sy = (cur[i + 1] - prev[i + 1]) * keep + ay;
            double sz = (cur[i + 2] - prev[i + 2]) * keep + az;
            double len = Math.sqrt(sx * sx + sy * sy + sz * sz);
            if (len > maxStep) {
                double f = maxStep / len;
                sx *= f;
                sy *= f;
                sz *= f;
            }
            prev[i] = cur[i];
            prev[i + 1] = cur[i + 1];
            prev[i + 2] = cur[i + 2];
            cur[i] += sx;
            cur[i + 1] += sy;
            cur[i + 2] += sz;
        }
        for (int p = 0; p < passes; p++) {
            relax(k);
            pin();
            collide(capsule);
        }
        tighten();
        pin();
        collide(capsule);
        for (double v : cur) {
            if (!Double.isFinite(v)) {
                reset();
                return;
            }
        }
        orient();
    }

    private void relax(double k) {
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c + 1 < cols; c++) {
                link(idx(r, c), idx(r, c + 1), rowRest[r * cols + c], k, r == 0, r == 0);
            }
        }
        for (int c = 0; c < cols; c++) {
            for (int r = 0; r + 1 < rows; r++) {
                link(idx(r, c), idx(r + 1, c), colRest[r * cols + c], k, r == 0, false);
            }
        }
    }

    private void link(int i, int j, double restLen, double k, boolean iPinned, boolean jPinned) {
        if (restLen < 1e-6 || (iPinned && jPinned)) {
            return;
        }
        double dx = cur[j] - cur[i];
        double dy = cur[j + 1] - cur[i + 1];
        double dz = cur[j + 2] - cur[i + 2];
        double len = Math.sqrt(dx * dx + dy * dy + dz * dz);
        if (len < 1e-6) {
            return;
        }
        double corr = (len - restLen) / len * k;
        double cx = dx * corr;
        double cy = dy * corr;
        double cz = dz * corr;
        if (iPinned) {
            cur[j] -= cx;
            cur[j + 1] -= cy;
            cur[j + 2] -= cz;
        } else {
            cur[i] += cx * 0.5;
            cur[i + 1] += cy * 0.5;
            cur[i + 2] += cz * 0.5;
            cur[j] -= cx * 0.5;
            cur[j + 1] -= cy * 0.5;
            cur[j + 2] -= cz * 0.5;
        }
    }

    private void tighten() {
        for (int r = 1; r < rows; r++) {
            for (int c = 0; c < cols; c++) {
                int upper = idx(r - 1, c);
                int lower = idx(r, c);
                double restLen = colRest[(r - 1) * cols + c] * MAX_STRETCH;
                double dx = cur[lower] - cur[upper];
                double dy = cur[lower + 1] - cur[upper + 1];
                double dz = cur[lower + 2] - cur[upper + 2];
                double len = Math.sqrt(dx * dx + dy * dy + dz * dz);
                if (len > restLen && len > 1e-6) {
                    double f = restLen / len;
                    cur[lower] = cur[upper] + dx * f;
                    cur[lower + 1] = cur[upper + 1] + dy * f;
                    cur[lower + 2] = cur[upper + 2] + dz * f;
                }
            }
            for (int c = 0; c + 1 < cols; c++) {
                int i = idx(r, c);
                int j = idx(r, c + 1);
                double restLen = rowRest[r * cols + c] * MAX_STRETCH;
                double dx = cur[j] - cur[i];
                double dy = cur[j + 1] - cur[i + 1];
                double dz = cur[j + 2] - cur[i + 2];
                double len = Math.sqrt(dx * dx + dy * dy + dz * dz);
                if (len > restLen && len > 1e-6) {
                    double half = (len - restLen) / len * 0.5;
                    cur[i] += dx * half;
                    cur[i + 1] += dy * half;
                    cur[i + 2] += dz * half;
                    cur[j] -= dx * half;
                    cur[j + 1] -= dy * half;
                    cur[j + 2] -= dz * half;
                }
            }
        }
    }

    private void pin() {
        for (int i = 0; i < cols * 3; i++) {
            cur[i] = rest[i];
            prev[i] = rest[i];
        }
    }

    private void collide(Capsule cap) {
        if (cap == null || !(cap.radius() > 0)) {
            return;
        }
        double r = cap.radius();
        for (int i = cols * 3; i < cur.length; i += 3) {
            double ay = Math.max(cap.bottom(), Math.min(cap.top(), cur[i + 1]));
            double dx = cur[i] - cap.x();
            double dy = cur[i + 1] - ay;
            double dz = cur[i + 2] - cap.z();
            double d = Math.sqrt(dx * dx + dy * dy + dz * dz);
            if (d >= r) {
                continue;
            }
            if (d < 1e-6) {
                cur[i + 2] = cap.z() + r;
                continue;
            }
            double f = r / d;
            cur[i] = cap.x() + dx * f;
            cur[i + 1] = ay + dy * f;
            cur[i + 2] = cap.z() + dz * f;
        }
    }

    private void orient() {
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < cols; c++) {
                int a;
                int b;
                if (r + 1 < rows) {
                    a = idx(r, c);
                    b = idx(r + 1, c);
                } else {
                    a = idx(r - 1, c);
                    b = idx(r, c);
                }
                double rx = rest[b] - rest[a];
                double ry = rest[b + 1] - rest[a + 1];
                double rz = rest[b + 2] - rest[a + 2];
                double lx = cur[b] - cur[a];
                double ly = cur[b + 1] - cur[a + 1];
                double lz = cur[b + 2] - cur[a + 2];
                double rl = Math.sqrt(rx * rx + ry * ry + rz * rz);
                double ll = Math.sqrt(lx * lx + ly * ly + lz * lz);
                if (rl < 1e-9 || ll < 0.05 * rl) {
                    continue;
                }
                rx /= rl;
                ry /= rl;
                rz /= rl;
                lx /= ll;
                ly /= ll;
                lz /= ll;
                double kx = ry * lz - rz * ly;
                double ky = rz * lx - rx * lz;
                double kz = rx * ly - ry * lx;
                double s = Math.sqrt(kx * kx + ky * ky + kz * kz);
                double cos = rx * lx + ry * ly + rz * lz;
                int o = (r * cols + c) * 3;
                if (s < 1e-12) {
                    if (cos > 0) {
                        rotation[o] = rotation[o + 1] = rotation[o + 2] = 0;
                    }
                    continue;
                }
                kx /= s;
                ky /= s;
                kz /= s;
                double t = 1 - cos;
                double m00 = cos + kx * kx * t;
                double m01 = kx * ky * t - kz * s;
                double m10 = ky * kx * t + kz * s;
                double m11 = cos + ky * ky * t;
                double m20 = kz * kx * t - ky * s;
                double m21 = kz * ky * t + kx * s;
                double m22 = cos + kz * kz * t;
                if (Math.abs(m20) > 0.999999999) {
                    rotation[o] = 0;
                    rotation[o + 1] = m20 < 0 ? 90 : -90;
                    rotation[o + 2] = Math.toDegrees(Math.atan2(-m01, m11));
                } else {
                    rotation[o] = Math.toDegrees(Math.atan2(m21, m22));
                    rotation[o + 1] = Math.toDegrees(Math.asin(-m20));
                    rotation[o + 2] = Math.toDegrees(Math.atan2(m10, m00));
                }
            }
        }
    }
}

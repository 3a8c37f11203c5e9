package dev.ostrel.client.bedrock.particle;

/** An emitter's position (world blocks) and rotation basis (row-major 3 x 3). */
public final class EmitterTransform {
    private double x;
    private double y;
    private double z;
    private final double[] m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    private boolean identity = true;

    public EmitterTransform identity() {
        x = y = z = 0;
        resetBasis();
        return this;
    }

    private void resetBasis() {
        m[0] = m[4] = m[8] = 1;
        m[1] = m[2] = m[3] = m[5] = m[6] = m[7] = 0;
        identity = true;
    }

    public EmitterTransform setPosition(double px, double py, double pz) {
        x = px;
        y = py;
        z = pz;
        return this;
    }

    public EmitterTransform setRotation(double qx, double qy, double qz, double qw) {
        double n = qx * qx + qy * qy + qz * qz + qw * qw;
        if (n <= 1e-12) {
            resetBasis();
            return this;
        }
        double s = 2 / n;
        m[0] = 1 - (qy * qy + qz * qz) * s;
        m[1] = (qx * qy - qw * qz) * s;
        m[2] = (qx * qz + qw * qy) * s;
        m[3] = (qx * qy + qw * qz) * s;
        m[4] = 1 - (qx * qx + qz * qz) * s;
        m[5] = (qy * qz - qw * qx) * s;
        m[6] = (qx * qz - qw * qy) * s;
        m[7] = (qy * qz + qw * qx) * s;
        m[8] = 1 - (qx * qx + qy * qy) * s;
        identity = false;
        return this;
    }

    /** Basis = Rz(rz) * Ry(ry) * Rx(rx), degrees. */
    public EmitterTransform setRotationDegrees(double rx, double ry, double rz) {
        double a = Math.toRadians(rx);
        double b = Math.toRadians(ry);
        double c = Math.toRadians(rz);
        double ca = Math.cos(a);
        double sa = Math.sin(a);
        double cb = Math.cos(b);
        double sb = Math.sin(b);
        double cc = Math.cos(c);
        double sc = Math.sin(c);
        m[0] = cc * cb;
        m[1] = cc * sb * sa - sc * ca;
        m[2] = cc * sb * ca + sc * sa;
        m[3] = sc * cb;
        m[4] = sc * sb * sa + cc * ca;
        m[5] = sc * sb * ca - cc * sa;
        m[6] = -sb;
        m[7] = cb * sa;
        m[8] = cb * ca;
        identity = false;
        return this;
    }

    public double x() {
        return x;
    }

    public double y() {
        return y;
    }

    public double z() {
        return z;
    }

    public boolean isIdentity() {
        return identity;
    }

    public double basis(int row, int column) {
        return m[row * 3 + column];
    }

    public void rotate(double[] v) {
        if (identity) {
            return;
        }
        double a = v[0];
        double b = v[1];
        double c = v[2];
        v[0] = m[0] * a + m[1] * b + m[2] * c;
        v[1] = m[3] * a + m[4] * b + m[5] * c;
        v[2] = m[6] * a + m[7] * b + m[8] * c;
    }

    public void unrotate(double[] v) {
        if (identity) {
            return;
        }
        double a = v[0];
        double b = v[1];
        double c = v[2];
        v[0] = m[0] * a + m[3] * b + m[6] * c;
        v[1] = m[1] * a + m[4] * b + m[7] * c;
        v[2] = m[2] * a + m[5] * b + m[8] * c;
    }

    public void localToWorld(double[] p) {
        rotate(p);
        p[0] += x;
        p[1] += y;
        p[2] += z;
    }

    public void worldToLocal(double[] p) {
        p[0] -= x;
        p[1] -= y;
        p[2] -= z;
        unrotate(p);
    }

    public void set(EmitterTransform o) {
        x = o.x;
        y = o.y;
        z = o.z;
        System.arraycopy(o.m, 0, m, 0, 9);
        identity = o.identity;
    }

    /** Position interpolated from one transform to another; basis and identity flag taken from {@code to}. */
    public void lerpOrigin(EmitterTransform from, EmitterTransform to, double t) {
        x = from.x + (to.x - from.x) * t;
        y = from.y + (to.y - from.y) * t;
        z = from.z + (to.z - from.z) * t;
        System.arraycopy(to.m, 0, m, 0, 9);
        identity = to.identity;
    }
}

package dev.ostrel.client.emotes.rig;

/** Per bone a row-major 3 x 4 affine matrix in rig space, parents applied. */
public final class RigMatrices {
    public final float[] m = new float[Rig.BONES * 12];
    private final float[] local = new float[12];

    public RigMatrices() {
        for (int b = 0; b < Rig.BONES; b++) {
            identity(m, b * 12);
        }
    }

    static void identity(float[] a, int o) {
        java.util.Arrays.fill(a, o, o + 12, 0);
        a[o] = 1;
        a[o + 5] = 1;
        a[o + 10] = 1;
    }

    /** M = T(pivot + location) R S T(-pivot), R = Rz Ry Rx; children get parent x M. */
    public void update(RigPose pose) {
        float[] local = this.local;
        for (int b = 0; b < Rig.BONES; b++) {
            int i = b * 3;
            rotationScale(pose.rot[i], pose.rot[i + 1], pose.rot[i + 2], pose.scale[i], pose.scale[i + 1],
                    pose.scale[i + 2], local, 0);
            float px = Rig.pivotX(b), py = Rig.pivotY(b), pz = Rig.pivotZ(b);
            for (int r = 0; r < 3; r++) {
                float rp = local[r * 4] * px + local[r * 4 + 1] * py + local[r * 4 + 2] * pz;
                float piv = r == 0 ? px : r == 1 ? py : pz;
                local[r * 4 + 3] = piv + pose.loc[i + r] - rp;
            }
            int parent = Rig.parent(b);
            if (parent < 0) {
                System.arraycopy(local, 0, m, b * 12, 12);
            } else {
                multiply(m, parent * 12, local, 0, m, b * 12);
            }
        }
    }

    /** Writes Rz(z) Ry(y) Rx(x) with column scales into a[o..o+11]; translation left 0. */
    public static void rotationScale(float x, float y, float z, float sx, float sy, float sz, float[] a, int o) {
        double cx = Math.cos(x), snx = Math.sin(x), cy = Math.cos(y), sny = Math.sin(y), cz = Math.cos(z),
                snz = Math.sin(z);
        a[o] = (float) (cz * cy * sx);
        a[o + 1] = (float) ((cz * sny * snx - snz * cx) * sy);
        a[o + 2] = (float) ((cz * sny * cx + snz * snx) * sz);
        a[o + 3] = 0;
        a[o + 4] = (float) (snz * cy * sx);
        a[o + 5] = (float) ((snz * sny * snx + cz * cx) * sy);
        a[o + 6] = (float) ((snz * sny * cx - cz * snx) * sz);
        a[o + 7] = 0;
        a[o + 8] = (float) (-sny * sx);
        a[o + 9] = (float) (cy * snx * sy);
        a[o + 10] = (float) (cy * cx * sz);
        a[o + 11] = 0;
    }

    /** out = a x b for 3 x 4 affine matrices; out must not overlap either input. */
    public static void multiply(float[] a, int ao, float[] b, int bo, float[] out, int oo) {
        for (int r = 0; r < 3; r++) {
            float a0 = a[ao + r * 4], a1 = a[ao + r * 4 + 1], a2 = a[ao + r * 4 + 2];
            out[oo + r * 4] = a0 * b[bo] + a1 * b[bo + 4] + a2 * b[bo + 8];
            out[oo + r * 4 + 1] = a0 * b[bo + 1] + a1 * b[bo + 5] + a2 * b[bo + 9];
            out[oo + r * 4 + 2] = a0 * b[bo + 2] + a1 * b[bo + 6] + a2 * b[bo + 10];
            out[oo + r * 4 + 3] = a0 * b[bo + 3] + a1 * b[bo + 7] + a2 * b[bo + 11] + a[ao + r * 4 + 3];
        }
    }

    public boolean finite() {
        for (float v : m) {
            if (!Float.isFinite(v)) {
                return false;
            }
        }
        return true;
    }

    /** Applies bone's matrix to (x, y, z). */
    public void transform(int bone, float x, float y, float z, float[] out) {
        int o = bone * 12;
        out[0] = m[o] * x + m[o + 1] * y + m[o + 2] * z + m[o + 3];
        out[1] = m[o + 4] * x + m[o + 5] * y + m[o + 6] * z + m[o + 7];
        out[2] = m[o + 8] * x + m[o + 9] * y + m[o + 10] * z + m[o + 11];
    }

    public void pivotPosition(int bone, float[] out) {
        transform(bone, Rig.pivotX(bone), Rig.pivotY(bone), Rig.pivotZ(bone), out);
    }
}

package dev.ostrel.client.perf.occlusion;

import java.util.Arrays;

/**
 * A cube of 256³ block voxels around the camera's block, 2 bits each (unknown, visible, hidden), so
 * later boxes of one pass reuse the traces of earlier ones. Voxels outside the cube read as visible.
 */
public final class VisibilityCache {
    public static final int UNKNOWN = 0;
    public static final int VISIBLE = 1;
    public static final int HIDDEN = 2;
    static final int REACH = 128;
    static final int SIDE = REACH * 2;

    private final byte[] bits = new byte[SIDE * SIDE * SIDE / 4];
    private int ox;
    private int oy;
    private int oz;

    /** Clears every voxel and centres the cube on the camera's block. */
    public void reset(int cx, int cy, int cz) {
        Arrays.fill(bits, (byte) 0);
        ox = cx - REACH;
        oy = cy - REACH;
        oz = cz - REACH;
    }

    private int index(int x, int y, int z) {
        int lx = x - ox;
        int ly = y - oy;
        int lz = z - oz;
        if ((lx | ly | lz) < 0 || lx >= SIDE || ly >= SIDE || lz >= SIDE) {
            return -1;
        }
        return (lx * SIDE + ly) * SIDE + lz;
    }

    public int get(int x, int y, int z) {
        int i = index(x, y, z);
        if (i < 0) {
            return VISIBLE;
        }
        return (bits[i >> 2] >> ((i & 3) << 1)) & 3;
    }

    public void set(int x, int y, int z, int state) {
        int i = index(x, y, z);
        if (i < 0) {
            return;
        }
        int shift = (i & 3) << 1;
        bits[i >> 2] = (byte) ((bits[i >> 2] & ~(3 << shift)) | (state << shift));
    }
}

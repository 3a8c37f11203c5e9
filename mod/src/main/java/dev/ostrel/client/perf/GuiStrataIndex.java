package dev.ostrel.client.perf;

import java.util.List;
import java.util.Map;
import java.util.WeakHashMap;

/**
 * The disjointness index of GUI strata: per stratum element list (by identity) a running bounding box,
 * folded in as elements are added during a frame, so "does any element of this stratum intersect the
 * rectangle" can be answered no from one box instead of a scan; a list it cannot prove disjoint is left to
 * the game's own scan. One index per GUI render state; a direct-mapped
 * table of 2048 slots, preallocated, so a query allocates nothing.
 */
public final class GuiStrataIndex {
    /** Reads an element's bounds into {@code out} (left, top, right, bottom); false when it has none. */
    public interface ElementBounds {
        boolean read(Object element, int[] out);
    }

    static final int SLOTS = 2048;

    private final Object[] lists = new Object[SLOTS];
    private final int[] claimedFrame = new int[SLOTS];
    private final int[] folded = new int[SLOTS];
    private final int[] left = new int[SLOTS];
    private final int[] top = new int[SLOTS];
    private final int[] right = new int[SLOTS];
    private final int[] bottom = new int[SLOTS];
    private final boolean[] noBounds = new boolean[SLOTS];
    private final int[] scratch = new int[4];
    private int frame = 1;

    private static volatile long frames;

    private static final Map<Object, GuiStrataIndex> BY_STATE = new WeakHashMap<>();
    private static Object lastState;
    private static GuiStrataIndex lastIndex;

    /** The index of a GUI render state, created on first use; held no longer than the state. */
    public static GuiStrataIndex forState(Object state) {
        if (state == lastState && lastIndex != null) {
            return lastIndex;
        }
        GuiStrataIndex index;
        synchronized (BY_STATE) {
            index = BY_STATE.computeIfAbsent(state, s -> new GuiStrataIndex());
        }
        lastIndex = index;
        lastState = state;
        return index;
    }

    /** Whether the list is proven not to intersect the rectangle; false when it cannot be proven. */
    public boolean provenDisjoint(List<?> list, int rl, int rt, int rr, int rb, ElementBounds bounds) {
        int h = System.identityHashCode(list);
        int slot = (h ^ (h >>> 16)) & (SLOTS - 1);
        if (claimedFrame[slot] != frame) {
            claim(slot, list);
        } else if (lists[slot] != list) {
            return false;
        }
        int size = list.size();
        if (size < folded[slot]) {
            claim(slot, list);
        }
        int[] b = scratch;
        for (int i = folded[slot]; i < size; i++) {
            if (!bounds.read(list.get(i), b)) {
                continue;
            }
            if (noBounds[slot]) {
                left[slot] = b[0];
                top[slot] = b[1];
                right[slot] = b[2];
                bottom[slot] = b[3];
                noBounds[slot] = false;
            } else {
                left[slot] = Math.min(left[slot], b[0]);
                top[slot] = Math.min(top[slot], b[1]);
                right[slot] = Math.max(right[slot], b[2]);
                bottom[slot] = Math.max(bottom[slot], b[3]);
            }
        }
        folded[slot] = size;
        return noBounds[slot] || !overlaps(left[slot], top[slot], right[slot], bottom[slot], rl, rt, rr, rb);
    }

    private void claim(int slot, Object list) {
        claimedFrame[slot] = frame;
        lists[slot] = list;
        folded[slot] = 0;
        noBounds[slot] = true;
    }

    /** At the GUI state's reset: a new frame; at the largest frame number every slot is cleared. */
    public void nextFrame() {
        frame++;
        if (frame == Integer.MAX_VALUE) {
            java.util.Arrays.fill(claimedFrame, 0);
            java.util.Arrays.fill(lists, null);
            frame = 1;
        }
        frames++;
    }

    /** Test seam: sets the frame number. */
    void frameForTest(int f) {
        frame = f;
    }

    int frameNumber() {
        return frame;
    }

    public static long frame() {
        return frames;
    }

    private static boolean overlaps(int l, int t, int r, int b, int rl, int rt, int rr, int rb) {
        return !(l >= rr || r <= rl || t >= rb || b <= rt);
    }
}

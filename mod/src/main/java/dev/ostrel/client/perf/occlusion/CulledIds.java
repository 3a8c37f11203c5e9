package dev.ostrel.client.perf.occlusion;

/** An immutable set of 32-bit entity ids: open addressing, linear probing, -1 marks an empty slot. */
public final class CulledIds {
    public static final CulledIds EMPTY = new CulledIds(new int[0], 0);

    private final int[] slots;
    private final int count;

    private CulledIds(int[] slots, int count) {
        this.slots = slots;
        this.count = count;
    }

    static int spread(int x) {
        int m = x * 0x9E3779B1;
        return (m ^ (m >>> 16)) & 0x7FFFFFFF;
    }

    /** A set of the first n ids of the array. */
    public static CulledIds of(int[] ids, int n) {
        if (n == 0) {
            return EMPTY;
        }
        int cap = 16;
        while (cap < n * 2) {
            cap <<= 1;
        }
        int[] slots = new int[cap];
        java.util.Arrays.fill(slots, -1);
        int stored = 0;
        for (int i = 0; i < n; i++) {
            int slot = spread(ids[i]) & (cap - 1);
            while (slots[slot] != -1 && slots[slot] != ids[i]) {
                slot = (slot + 1) & (cap - 1);
            }
            if (slots[slot] == -1) {
                slots[slot] = ids[i];
                stored++;
            }
        }
        return new CulledIds(slots, stored);
    }

    public boolean contains(int id) {
        if (count == 0 || id == -1) {
            return false;
        }
        int mask = slots.length - 1;
        for (int slot = spread(id) & mask; ; slot = (slot + 1) & mask) {
            int s = slots[slot];
            if (s == id) {
                return true;
            }
            if (s == -1) {
                return false;
            }
        }
    }

    public int size() {
        return count;
    }

    public boolean isEmpty() {
        return count == 0;
    }
}

package dev.ostrel.client.perf;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The GUI strata index: proofs of disjointness from a folded box, never contradicting the exact scan. */
class GuiStrataIndexTest {
    /** An element: bounds left, top, right, bottom, or none. */
    record El(int[] b) {}

    static El el(int l, int t, int r, int b) {
        return new El(new int[] {l, t, r, b});
    }

    static final GuiStrataIndex.ElementBounds BOUNDS = (e, out) -> {
        int[] b = ((El) e).b();
        if (b == null) {
            return false;
        }
        System.arraycopy(b, 0, out, 0, 4);
        return true;
    };

    /** The game's own answer: whether an element of the list intersects the rectangle. */
    static boolean scan(List<Object> list, int[] r) {
        int[] b = new int[4];
        for (Object e : list) {
            if (BOUNDS.read(e, b) && !(b[0] >= r[2] || b[2] <= r[0] || b[1] >= r[3] || b[3] <= r[1])) {
                return true;
            }
        }
        return false;
    }

    @Test
    void aBoxAnswersForEveryRectangleLikeTheScanWhereItCanProve() {
        List<Object> list = new ArrayList<>(List.of(el(0, 0, 10, 10), new El(null), el(20, 20, 30, 30)));
        GuiStrataIndex index = new GuiStrataIndex();
        // rectangle, proven disjoint, exact answer
        Object[][] cases = {
            {new int[] {40, 0, 50, 50}, true, false},   // right of the box
            {new int[] {30, 0, 50, 50}, true, false},   // touching the box's right edge
            {new int[] {0, 30, 50, 50}, true, false},   // below, touching
            {new int[] {12, 12, 18, 18}, false, false}, // inside the box, between the elements: no proof
            {new int[] {5, 5, 25, 25}, false, true},
        };
        for (Object[] c : cases) {
            int[] r = (int[]) c[0];
            assertEquals(c[1], index.provenDisjoint(list, r[0], r[1], r[2], r[3], BOUNDS), java.util.Arrays.toString(r));
            assertEquals(c[2], scan(list, r), java.util.Arrays.toString(r));
        }
    }

    @Test
    void elementsAddedLaterWidenTheBoxAndAShrunkListIsFoldedAgain() {
        GuiStrataIndex index = new GuiStrataIndex();
        List<Object> list = new ArrayList<>();
        assertTrue(index.provenDisjoint(list, 0, 0, 100, 100, BOUNDS), "nothing bounded yet");
        list.add(new El(null));
        assertTrue(index.provenDisjoint(list, 0, 0, 100, 100, BOUNDS));
        list.add(el(0, 0, 10, 10));
        assertTrue(index.provenDisjoint(list, 50, 50, 60, 60, BOUNDS));
        list.add(el(55, 55, 58, 58));
        assertFalse(index.provenDisjoint(list, 50, 50, 60, 60, BOUNDS), "the new element widened the box");
        // the stratum is rebuilt smaller within the frame: the old box must not stand
        list.clear();
        list.add(el(0, 0, 10, 10));
        assertTrue(index.provenDisjoint(list, 50, 50, 60, 60, BOUNDS));
    }

    @Test
    void aSecondListInAClaimedSlotFallsBackAndANewFrameForgets() {
        GuiStrataIndex index = new GuiStrataIndex();
        List<Object> a = new ArrayList<>(List.of(el(0, 0, 10, 10)));
        List<Object> b = null;
        int ha = System.identityHashCode(a);
        int slot = (ha ^ (ha >>> 16)) & 2047;
        for (int i = 0; i < 1_000_000 && b == null; i++) {
            List<Object> candidate = new ArrayList<>(List.of(el(0, 0, 10, 10)));
            int h = System.identityHashCode(candidate);
            if (((h ^ (h >>> 16)) & 2047) == slot) {
                b = candidate;
            }
        }
        assertTrue(b != null, "no colliding list found");
        assertTrue(index.provenDisjoint(a, 50, 50, 60, 60, BOUNDS));
        assertFalse(index.provenDisjoint(b, 50, 50, 60, 60, BOUNDS), "the slot belongs to another list this frame");
        index.nextFrame();
        assertTrue(index.provenDisjoint(b, 50, 50, 60, 60, BOUNDS));
    }

    @Test
    void theFrameNumberWrapsToOneAndClearsTheSlots() {
        GuiStrataIndex index = new GuiStrataIndex();
        List<Object> a = new ArrayList<>(List.of(el(0, 0, 10, 10)));
        index.frameForTest(Integer.MAX_VALUE - 1);
        assertTrue(index.provenDisjoint(a, 50, 50, 60, 60, BOUNDS));
        index.nextFrame();
        assertEquals(1, index.frameNumber());
        a.add(el(50, 50, 60, 60));
        assertFalse(index.provenDisjoint(a, 50, 50, 60, 60, BOUNDS));
    }
}

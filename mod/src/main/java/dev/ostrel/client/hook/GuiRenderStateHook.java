package dev.ostrel.client.hook;

import dev.ostrel.client.perf.GuiStrataIndex;
import dev.ostrel.client.perf.PerfTweaks;
import java.util.List;

/** The disjointness index of GUI strata, answering the game's stratum search. */
public final class GuiRenderStateHook {
    private GuiRenderStateHook() {}

    /**
     * Replaces the game's test whether an element of the stratum {@code list} intersects the rectangle:
     * none intersects an absent list; with the fast path on, the state's index may prove the list
     * disjoint; otherwise the elements are scanned.
     */
    public static boolean hasIntersection(Object state, List<?> list, int left, int top, int right, int bottom,
                                          GuiStrataIndex.ElementBounds bounds) {
        return GuiStrataIndex.hasIntersection(GuiStrataIndex.forState(state), list, left, top, right, bottom, bounds,
                PerfTweaks.guiStrataFastPath());
    }

    /** At the GUI state's reset: its index starts a new frame. */
    public static void reset(Object state) {
        GuiStrataIndex.forState(state).nextFrame();
    }
}

package dev.ostrel.client.hook;

import dev.ostrel.client.perf.GuiStrataIndex;
import dev.ostrel.client.perf.PerfTweaks;
import java.util.List;

/** The disjointness index of GUI strata, answering the game's stratum search. */
public final class GuiRenderStateHook {
    private GuiRenderStateHook() {}

    /**
     * Whether the state's index proves that no element of the stratum list {@code list} intersects the
     * rectangle, so the game's scan of it can be skipped; false with the fast path off, for an absent list
     * (the game's own answer for it is already immediate) or when the index cannot prove it.
     */
    public static boolean provenDisjoint(Object state, List<?> list, int left, int top, int right, int bottom,
                                         GuiStrataIndex.ElementBounds bounds) {
        return list != null && PerfTweaks.guiStrataFastPath()
                && GuiStrataIndex.forState(state).provenDisjoint(list, left, top, right, bottom, bounds);
    }

    /** At the GUI state's reset: its index starts a new frame. */
    public static void reset(Object state) {
        GuiStrataIndex.forState(state).nextFrame();
    }
}

package dev.ostrel.client.platform.fabric;

import dev.ostrel.client.OstrelLog;
import dev.ostrel.client.perf.GuiStrataIndex;
import java.lang.reflect.Field;
import java.util.List;
import net.minecraft.client.gui.navigation.ScreenRectangle;
import net.minecraft.client.gui.render.state.GuiElementRenderState;

/**
 * What the render hooks read of the game's objects for the performance components, in the components'
 * own terms. A private member is looked up once by name; when it is missing the reader answers
 * {@link #UNREADABLE} and the hook leaves the game's own code path in place.
 */
public final class GameRenderReads {
    /** The answer of a reader whose member is missing in this game. */
    public static final List<Object> UNREADABLE = List.of();

    private static final OstrelLog LOG = new OstrelLog("ostrel");
    private static Field guiElements;
    private static boolean guiElementsMissing;

    private GameRenderReads() {}

    /** A GUI element's bounds: its {@code bounds()} rectangle, when it has one. */
    public static final GuiStrataIndex.ElementBounds GUI_BOUNDS = (element, out) -> {
        if (!(element instanceof GuiElementRenderState e)) {
            return false;
        }
        ScreenRectangle r = e.bounds();
        if (r == null) {
            return false;
        }
        out[0] = r.left();
        out[1] = r.top();
        out[2] = r.right();
        out[3] = r.bottom();
        return true;
    };

    /** A GUI stratum node's element list (its private {@code elementStates}; null when it has none). */
    public static List<?> guiElements(Object node) {
        if (guiElementsMissing || node == null) {
            return UNREADABLE;
        }
        try {
            Field f = guiElements;
            if (f == null) {
                f = node.getClass().getDeclaredField("elementStates");
                f.setAccessible(true);
                guiElements = f;
            }
            return (List<?>) f.get(node);
        } catch (ReflectiveOperationException | RuntimeException e) {
            guiElementsMissing = true;
            LOG.warn("Ostrel: GUI strata index off, the stratum's elements cannot be read ({})", e.toString());
            return UNREADABLE;
        }
    }
}

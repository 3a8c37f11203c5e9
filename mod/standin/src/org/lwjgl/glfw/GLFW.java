package org.lwjgl.glfw;

import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import org.lwjgl.PointerBuffer;

/**
 * The stand-in's window library: the window hints set for the next window, two monitors side by side (the
 * primary 1920x1080 at 60 Hz at the origin, a 2560x1440 one at 144 Hz to its right), and the game's one
 * window with its position, size, attributes and the monitor it is attached to (none while windowed).
 */
public class GLFW {
    private GLFW() {}

    public static final int GLFW_TRUE = 1;
    public static final int GLFW_FALSE = 0;
    public static final int GLFW_DONT_CARE = -1;
    public static final int GLFW_DECORATED = 0x20005;
    public static final int GLFW_AUTO_ICONIFY = 0x20006;
    public static final int GLFW_FLOATING = 0x20007;

    private static final Map<Integer, Integer> HINTS = new ConcurrentHashMap<>();

    /** A monitor by handle: desktop position and current video mode. */
    private record Monitor(long handle, int x, int y, GLFWVidMode mode) {}

    private static final List<Monitor> MONITORS = List.of(
            new Monitor(0x100, 0, 0, new GLFWVidMode(1920, 1080, 60)),
            new Monitor(0x200, 1920, 0, new GLFWVidMode(2560, 1440, 144)));

    /** A window's state: its rectangle, the monitor it is attached to (0 when windowed), its attributes. */
    private static final class WindowState {
        int x = 2240;
        int y = 160;
        int width = 1280;
        int height = 720;
        long monitor;
        final Map<Integer, Integer> attributes = new ConcurrentHashMap<>(Map.of(
                GLFW_DECORATED, GLFW_TRUE, GLFW_AUTO_ICONIFY, GLFW_TRUE, GLFW_FLOATING, GLFW_FALSE));
    }

    private static final Map<Long, WindowState> WINDOWS = new ConcurrentHashMap<>();

    public static void glfwWindowHint(int hint, int value) {
        HINTS.put(hint, value);
    }

    /** The game resets the hints before it sets its own and creates the window. */
    private static void defaultWindowHints() {
        HINTS.clear();
    }

    /** The hint's value for the next window; 1 (the library's default for the flags) when none was set. */
    private static int windowHint(int hint) {
        return HINTS.getOrDefault(hint, 1);
    }

    private static WindowState window(long handle) {
        if (handle == 0) {
            throw new IllegalArgumentException("no window");
        }
        return WINDOWS.computeIfAbsent(handle, h -> new WindowState());
    }

    private static Monitor monitor(long handle) {
        for (Monitor m : MONITORS) {
            if (m.handle() == handle) {
                return m;
            }
        }
        throw new IllegalArgumentException("no monitor " + handle);
    }

    public static PointerBuffer glfwGetMonitors() {
        long[] handles = new long[MONITORS.size()];
        for (int i = 0; i < handles.length; i++) {
            handles[i] = MONITORS.get(i).handle();
        }
        try {
            var make = PointerBuffer.class.getDeclaredConstructor(long[].class);
            make.setAccessible(true);
            return make.newInstance((Object) handles);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("the stand-in's pointer buffer", e);
        }
    }

    public static GLFWVidMode glfwGetVideoMode(long monitor) {
        return monitor(monitor).mode();
    }

    public static void glfwGetMonitorPos(long monitor, int[] xpos, int[] ypos) {
        Monitor m = monitor(monitor);
        xpos[0] = m.x();
        ypos[0] = m.y();
    }

    public static long glfwGetWindowMonitor(long window) {
        return window(window).monitor;
    }

    public static void glfwGetWindowPos(long window, int[] xpos, int[] ypos) {
        WindowState w = window(window);
        xpos[0] = w.x;
        ypos[0] = w.y;
    }

    public static void glfwGetWindowSize(long window, int[] width, int[] height) {
        WindowState w = window(window);
        width[0] = w.width;
        height[0] = w.height;
    }

    public static void glfwSetWindowAttrib(long window, int attrib, int value) {
        if (attrib != GLFW_DECORATED && attrib != GLFW_AUTO_ICONIFY && attrib != GLFW_FLOATING) {
            throw new IllegalArgumentException("not a settable window attribute: " + attrib);
        }
        window(window).attributes.put(attrib, value == GLFW_FALSE ? GLFW_FALSE : GLFW_TRUE);
    }

    public static void glfwSetWindowMonitor(long window, long monitor, int xpos, int ypos, int width, int height,
                                            int refreshRate) {
        WindowState w = window(window);
        if (monitor != 0) {
            monitor(monitor);
        }
        w.monitor = monitor;
        w.x = xpos;
        w.y = ypos;
        w.width = width;
        w.height = height;
    }

    /** The window's attribute as last set (for the stand-in's own reads). */
    private static int windowAttribute(long window, int attrib) {
        return window(window).attributes.getOrDefault(attrib, GLFW_FALSE);
    }

    /** The window's rectangle and monitor as "x,y wxh on monitor" (for the stand-in's own reads). */
    private static String windowPlacement(long window) {
        WindowState w = window(window);
        return w.x + "," + w.y + " " + w.width + "x" + w.height + " on " + (w.monitor == 0 ? "none"
                : "0x" + Long.toHexString(w.monitor));
    }
}

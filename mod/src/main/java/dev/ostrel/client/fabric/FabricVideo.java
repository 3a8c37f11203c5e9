package dev.ostrel.client.fabric;

import com.mojang.blaze3d.platform.Window;
import com.mojang.blaze3d.systems.DeviceInfo;
import com.mojang.blaze3d.systems.GpuDevice;
import com.mojang.blaze3d.systems.RenderSystem;
import dev.ostrel.client.platform.GameWindow;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.VideoPort;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.Supplier;
import net.minecraft.client.GraphicsPreset;
import net.minecraft.client.Minecraft;
import net.minecraft.client.Options;
import org.lwjgl.PointerBuffer;
import org.lwjgl.glfw.GLFW;
import org.lwjgl.glfw.GLFWVidMode;

/**
 * The video port on the game: graphics presets through the game's graphics-preset option, and the game
 * window for the borderless rule through its window handle and the window library (monitors, their
 * current video modes and positions, window attributes, detaching from a monitor) and through the window's
 * own private members, looked up by name on first use: its fullscreen request, the windowed rectangle it
 * restores on leaving fullscreen and its mode change. The graphics device is the render system's device as
 * its device info reports it, where the game's device has that report (26.2; 26.1's has not). The driver
 * queries, the mipmap rebuild and the sound gain answer as the fallback does, and so does every call before
 * the client, its window and its device exist or once a member is missing in this game (a missing private
 * member of the window, or a device without the report's members, switches off that part alone).
 */
final class FabricVideo implements VideoPort, PartlyBound {
    private final VideoPort fallback;
    private final GameCalls calls;
    private final GameCalls windowCalls;
    private final GameCalls deviceCalls;
    private volatile WindowMembers members;
    private volatile Boolean deviceReports;

    FabricVideo(VideoPort fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("video", log);
        this.windowCalls = new GameCalls("video window's fullscreen request and mode change", log);
        this.deviceCalls = new GameCalls("video device", log);
    }

    @Override
    public List<String> leftToFallback() {
        List<String> left = new ArrayList<>();
        if (!deviceReports()) {
            left.add("the graphics device (this game's device has no device info)");
        }
        left.addAll(List.of("the graphics driver's extension and memory queries", "the mipmap rebuild",
                "the sound gain"));
        return left;
    }

    /** Whether the game's device interface has the device info report (26.2 has; 26.1 has not). */
    private boolean deviceReports() {
        Boolean r = deviceReports;
        if (r == null) {
            boolean found = false;
            try {
                for (Method m : GpuDevice.class.getMethods()) {
                    found |= m.getName().equals("getDeviceInfo") && m.getParameterCount() == 0;
                }
            } catch (LinkageError e) {
                found = false;
            }
            r = found;
            deviceReports = r;
        }
        return r;
    }

    /** The window's private members, found once; a game without one of them gets a linkage error. */
    private WindowMembers members() {
        WindowMembers m = members;
        if (m == null) {
            m = WindowMembers.find();
            members = m;
        }
        return m;
    }

    /** The device as its report names it: adapter, its kind by the game's constant name, and backend. */
    @Override
    public Device device() {
        if (!deviceReports()) {
            return fallback.device();
        }
        return deviceCalls.get(() -> {
            GpuDevice device = RenderSystem.tryGetDevice();
            DeviceInfo info = device == null ? null : device.getDeviceInfo();
            if (info == null) {
                return null;
            }
            Enum<?> type = info.type();
            return new Device(info.name(), type == null ? null : type.name(), info.backendName());
        }, fallback::device);
    }

    @Override
    public long totalMemoryBytes() {
        return fallback.totalMemoryBytes();
    }

    @Override
    public int cores() {
        return fallback.cores();
    }

    /** Sets the game's graphics preset of that name; a name the game has no preset for changes nothing. */
    @Override
    public void applyGraphicsPreset(String preset) {
        boolean applied = calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            Options options = client == null ? null : client.options;
            if (options == null) {
                return null;
            }
            for (GraphicsPreset p : GraphicsPreset.values()) {
                if (p.name().equals(preset)) {
                    options.graphicsPreset().set(p);
                }
            }
            return Boolean.TRUE;
        }, () -> Boolean.FALSE);
        if (!applied) {
            fallback.applyGraphicsPreset(preset);
        }
    }

    @Override
    public boolean updateMaxMipLevel(int level) {
        return fallback.updateMaxMipLevel(level);
    }

    @Override
    public boolean setSoundGain(float gain) {
        return fallback.setSoundGain(gain);
    }

    @Override
    public boolean hasExtension(String name) {
        return fallback.hasExtension(name);
    }

    @Override
    public long maxShaderStorageBlockSize() {
        return fallback.maxShaderStorageBlockSize();
    }

    @Override
    public long freeVboMemoryKib() {
        return fallback.freeVboMemoryKib();
    }

    @Override
    public GameWindow gameWindow() {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            Window window = client == null ? null : client.getWindow();
            return window == null || window.handle() == 0 ? null : new LibraryWindow(window, calls, windowCalls,
                    this::members);
        }, fallback::gameWindow);
    }

    /** The game's window through its handle; a member missing in this game switches the port off. */
    private static final class LibraryWindow implements GameWindow {
        private final Window window;
        private final long handle;
        private final GameCalls calls;
        private final GameCalls windowCalls;
        private final Supplier<WindowMembers> members;

        LibraryWindow(Window window, GameCalls calls, GameCalls windowCalls,
                      Supplier<WindowMembers> members) {
            this.window = window;
            this.handle = window.handle();
            this.calls = calls;
            this.windowCalls = windowCalls;
            this.members = members;
        }

        /** Runs a change through the window's own members; nothing happens once they are missing. */
        private void change(Consumer<WindowMembers> change) {
            windowCalls.get(() -> {
                change.accept(members.get());
                return Boolean.TRUE;
            }, () -> Boolean.FALSE);
        }

        private int[] pair(boolean position) {
            int[] a = new int[1];
            int[] b = new int[1];
            if (position) {
                GLFW.glfwGetWindowPos(handle, a, b);
            } else {
                GLFW.glfwGetWindowSize(handle, a, b);
            }
            return new int[] {a[0], b[0]};
        }

        private int read(boolean position, int index) {
            return calls.get(() -> pair(position)[index], () -> 0);
        }

        /** The request the player's toggle (or the fullscreen option) set, which the mode change follows. */
        @Override
        public boolean fullscreenRequested() {
            return windowCalls.get(() -> members.get().fullscreen(window), () -> false);
        }

        @Override
        public void clearFullscreenRequest() {
            change(m -> m.setFullscreen(window, false));
        }

        @Override
        public boolean attachedToMonitor() {
            return calls.get(() -> GLFW.glfwGetWindowMonitor(handle) != 0, () -> false);
        }

        @Override
        public int x() {
            return read(true, 0);
        }

        @Override
        public int y() {
            return read(true, 1);
        }

        @Override
        public int width() {
            return read(false, 0);
        }

        @Override
        public int height() {
            return read(false, 1);
        }

        @Override
        public void rememberWindowed(int x, int y, int width, int height) {
            change(m -> m.setWindowed(window, x, y, width, height));
        }

        /** The monitor that holds most of the window; the first one with a video mode when none does. */
        @Override
        public Monitor bestMonitor() {
            return calls.get(() -> {
                int[] at = pair(true);
                int[] size = pair(false);
                PointerBuffer monitors = GLFW.glfwGetMonitors();
                LibraryMonitor best = null;
                long bestArea = -1;
                for (int i = 0; monitors != null && i < monitors.limit(); i++) {
                    LibraryMonitor m = LibraryMonitor.of(monitors.get(i));
                    if (m == null) {
                        continue;
                    }
                    long w = Math.max(0, Math.min(at[0] + size[0], m.x + m.mode[0]) - Math.max(at[0], m.x));
                    long h = Math.max(0, Math.min(at[1] + size[1], m.y + m.mode[1]) - Math.max(at[1], m.y));
                    if (w * h > bestArea) {
                        best = m;
                        bestArea = w * h;
                    }
                }
                return best;
            }, () -> null);
        }

        @Override
        public void setAttribute(String attribute, boolean on) {
            int id = switch (attribute) {
                case "decorated" -> GLFW.GLFW_DECORATED;
                case "floating" -> GLFW.GLFW_FLOATING;
                case "auto_iconify" -> GLFW.GLFW_AUTO_ICONIFY;
                default -> throw new IllegalArgumentException("not a window attribute of this port: " + attribute);
            };
            calls.get(() -> {
                GLFW.glfwSetWindowAttrib(handle, id, on ? GLFW.GLFW_TRUE : GLFW.GLFW_FALSE);
                return Boolean.TRUE;
            }, () -> Boolean.FALSE);
        }

        @Override
        public void detach(int x, int y, int width, int height) {
            calls.get(() -> {
                GLFW.glfwSetWindowMonitor(handle, 0L, x, y, width, height, GLFW.GLFW_DONT_CARE);
                return Boolean.TRUE;
            }, () -> Boolean.FALSE);
        }

        /** Whether the game's window class has the soft-screen query the borderless hook answers. */
        @Override
        public boolean hasSoftScreenQuery() {
            for (java.lang.reflect.Method m : Window.class.getDeclaredMethods()) {
                if (m.getName().equals("isSoftScreen") && m.getParameterCount() == 0) {
                    return true;
                }
            }
            return false;
        }

        /** The game's own mode change, with the borderless hook at its start as on any other change. */
        @Override
        public void rerunSetMode() {
            change(m -> Reflected.call(m.setMode(), window));
        }
    }

    /**
     * The window's private members by their names in the game: the fullscreen request, the windowed
     * rectangle and the mode change. A member missing is a linkage error, which switches these parts off.
     */
    private record WindowMembers(Field fullscreenField, Field[] windowed, Method setMode) {
        static WindowMembers find() {
            try {
                Field[] windowed = new Field[4];
                String[] names = {"windowedX", "windowedY", "windowedWidth", "windowedHeight"};
                for (int i = 0; i < names.length; i++) {
                    windowed[i] = field(names[i], int.class);
                }
                Method setMode = Window.class.getDeclaredMethod("setMode");
                setMode.setAccessible(true);
                return new WindowMembers(field("fullscreen", boolean.class), windowed, setMode);
            } catch (NoSuchMethodException e) {
                throw new NoSuchMethodError("Window.setMode()");
            } catch (RuntimeException e) {
                throw new IncompatibleClassChangeError("Window's private members: " + e);
            }
        }

        private static Field field(String name, Class<?> type) {
            Field f;
            try {
                f = Window.class.getDeclaredField(name);
            } catch (NoSuchFieldException e) {
                throw new NoSuchFieldError("Window." + name);
            }
            if (f.getType() != type) {
                throw new NoSuchFieldError("Window." + name + " of type " + type);
            }
            f.setAccessible(true);
            return f;
        }

        boolean fullscreen(Window window) {
            try {
                return fullscreenField.getBoolean(window);
            } catch (IllegalAccessException e) {
                throw new IllegalAccessError(e.getMessage());
            }
        }

        void setFullscreen(Window window, boolean on) {
            try {
                fullscreenField.setBoolean(window, on);
            } catch (IllegalAccessException e) {
                throw new IllegalAccessError(e.getMessage());
            }
        }

        void setWindowed(Window window, int x, int y, int width, int height) {
            int[] values = {x, y, width, height};
            try {
                for (int i = 0; i < values.length; i++) {
                    windowed[i].setInt(window, values[i]);
                }
            } catch (IllegalAccessException e) {
                throw new IllegalAccessError(e.getMessage());
            }
        }
    }

    /** A monitor as the window library reports it: desktop position and current video mode. */
    private static final class LibraryMonitor implements GameWindow.Monitor {
        final int x;
        final int y;
        final int[] mode;

        private LibraryMonitor(int x, int y, int[] mode) {
            this.x = x;
            this.y = y;
            this.mode = mode;
        }

        /** The monitor of that handle, or null when it reports no video mode. */
        static LibraryMonitor of(long handle) {
            GLFWVidMode mode = GLFW.glfwGetVideoMode(handle);
            if (mode == null) {
                return null;
            }
            int[] x = new int[1];
            int[] y = new int[1];
            GLFW.glfwGetMonitorPos(handle, x, y);
            return new LibraryMonitor(x[0], y[0], new int[] {mode.width(), mode.height()});
        }

        @Override
        public int[] currentMode() {
            return mode.clone();
        }

        @Override
        public int x() {
            return x;
        }

        @Override
        public int y() {
            return y;
        }

        @Override
        public boolean accessorsAvailable() {
            return true;
        }
    }
}

package dev.ostrel.client.fabric;

import com.mojang.blaze3d.platform.Window;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.WindowPort;
import java.util.function.Function;
import java.util.function.Supplier;
import net.minecraft.client.Minecraft;

/**
 * The game window's size, fullscreen mode, focus, minimised state and refresh rate. Before the window exists
 * the fallback answers; a member missing in this game switches the port to the fallback for good, with one
 * log line.
 */
final class FabricWindow implements WindowPort {
    private final WindowPort fallback;
    private final GameCalls calls;

    FabricWindow(WindowPort fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("window", log);
    }

    private <T> T read(Function<Window, T> real, Supplier<T> otherwise) {
        return calls.get(() -> {
            Minecraft client = Minecraft.getInstance();
            Window window = client == null ? null : client.getWindow();
            return window == null ? null : real.apply(window);
        }, otherwise);
    }

    @Override
    public int framebufferWidth() {
        return read(Window::getWidth, fallback::framebufferWidth);
    }

    @Override
    public int framebufferHeight() {
        return read(Window::getHeight, fallback::framebufferHeight);
    }

    @Override
    public boolean fullscreen() {
        return read(Window::isFullscreen, fallback::fullscreen);
    }

    @Override
    public boolean focused() {
        return read(w -> Minecraft.getInstance().isWindowActive(), fallback::focused);
    }

    @Override
    public boolean iconified() {
        return read(Window::isMinimized, fallback::iconified);
    }

    @Override
    public int refreshRate() {
        return read(Window::getRefreshRate, fallback::refreshRate);
    }
}

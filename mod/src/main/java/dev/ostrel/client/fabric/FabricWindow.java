package dev.ostrel.client.fabric;

import com.mojang.blaze3d.platform.Window;
import dev.ostrel.client.platform.LogPort;
import dev.ostrel.client.platform.WindowPort;
import java.util.List;
import java.util.function.Function;
import java.util.function.Supplier;
import net.minecraft.client.Minecraft;

/**
 * The game window's size, focus, minimised state and refresh rate. Whether it is fullscreen is not bound and
 * the fallback answers. Before the window exists the fallback answers; a member missing in this game
 * switches the port to the fallback for good, with one log line.
 */
final class FabricWindow implements WindowPort, PartlyBound {
    private final WindowPort fallback;
    private final GameCalls calls;

    FabricWindow(WindowPort fallback, LogPort log) {
        this.fallback = fallback;
        this.calls = new GameCalls("window", log);
    }

    @Override
    public List<String> leftToFallback() {
        return List.of("window: whether it is fullscreen");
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
        return fallback.fullscreen();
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

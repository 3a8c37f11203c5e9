package dev.ostrel.client.ui;

import dev.ostrel.client.platform.Platform;
import dev.ostrel.client.platform.RenderSubmission;
import dev.ostrel.client.platform.ScreenPort;
import dev.ostrel.client.platform.TextureRegistry;
import dev.ostrel.client.slate.Drawn;
import dev.ostrel.client.slate.Motion;
import dev.ostrel.client.slate.SlateLayer;

/**
 * Shows one of the mod's drawn screens in the game: one layer over the framebuffer, painted again after
 * input, while tweens move, and twice a second for carets and expiring toasts, then blitted every frame.
 */
public final class SlateHost implements ScreenPort.ModScreen {
    public static final int REFRESH_FRAMES = 30;
    private final String kind;
    private final String title;
    private final Drawn screen;
    private final SlateLayer layer;
    private int gui = 1;
    private int frames;
    private double mouseX;
    private double mouseY;

    public SlateHost(String kind, String title, Drawn screen) {
        this(kind, title, screen, Platform.get().textures());
    }

    public SlateHost(String kind, String title, Drawn screen, TextureRegistry textures) {
        this.kind = kind;
        this.title = title;
        this.screen = screen;
        this.layer = new SlateLayer(kind.replace('.', '_'), textures);
    }

    public Drawn screen() {
        return screen;
    }

    public SlateLayer layer() {
        return layer;
    }

    @Override
    public String kind() {
        return kind;
    }

    @Override
    public String title() {
        return title;
    }

    @Override
    public void resize(int fbWidth, int fbHeight, int guiScale) {
        gui = Math.max(1, guiScale);
        screen.layout(fbWidth, fbHeight, gui);
        layer.place(0, 0, fbWidth, fbHeight, gui);
        layer.invalidate();
    }

    @Override
    public void render(RenderSubmission.Canvas canvas, double x, double y) {
        if (x != mouseX || y != mouseY) {
            screen.pointer(x, y);
            layer.invalidate();
        }
        mouseX = x;
        mouseY = y;
        if (Motion.tick() || ++frames % REFRESH_FRAMES == 0) {
            layer.invalidate();
        }
        layer.paintIfDirty(screen::paint);
        layer.blit(canvas, gui);
        screen.overlay(canvas, gui);
    }

    @Override
    public void tick() {
        screen.tick();
    }

    private void changed() {
        layer.invalidate();
    }

    @Override
    public void mousePressed(double x, double y) {
        screen.press(x, y);
        changed();
        closeIfDone();
    }

    /** A screen that closed itself on input (the wheel after playing) leaves the game's screen stack. */
    private void closeIfDone() {
        if (screen.closed() && Platform.get().screens().current().map(c -> c == this).orElse(false)) {
            Platform.get().screens().set(java.util.Optional.empty());
        }
    }

    @Override
    public void mouseDragged(double x, double y, boolean shift) {
        screen.drag(x, y, shift);
        changed();
    }

    @Override
    public void mouseReleased(double x, double y) {
        screen.release(x, y);
        changed();
    }

    @Override
    public void mouseScrolled(double x, double y, double notches) {
        screen.scroll(x, y, notches);
        changed();
    }

    @Override
    public boolean keyPressed(int key, boolean ctrl, boolean shift) {
        screen.key(key, ctrl, shift, mouseX, mouseY);
        changed();
        return true;
    }

    @Override
    public void charTyped(char c) {
        screen.typed(c);
        changed();
    }

    @Override
    public void filesDropped(java.util.List<java.nio.file.Path> files) {
        screen.filesDropped(files);
        changed();
    }

    @Override
    public void removed() {
        screen.removed();
        layer.close();
    }
}

package dev.ostrel.client.fabric;

import com.mojang.blaze3d.platform.Window;
import dev.ostrel.client.platform.ScreenPort;
import java.util.List;
import java.util.Optional;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.client.input.CharacterEvent;
import net.minecraft.client.input.KeyEvent;
import net.minecraft.client.input.MouseButtonEvent;
import net.minecraft.network.chat.Component;

/**
 * A screen of the mod's own as a game screen: the game sizes it, draws it each frame on its GUI graphics
 * and hands it the pointer (in GUI pixels, turned into framebuffer pixels here) and the keyboard.
 */
final class HostScreen extends Screen {
    private static final int SHIFT = 1;

    final ScreenPort.ModScreen shown;
    private final ScreenPort port;

    HostScreen(ScreenPort.ModScreen shown, ScreenPort port) {
        super(Component.literal(shown.title()));
        this.shown = shown;
        this.port = port;
    }

    /** Framebuffer pixels per GUI pixel. */
    private double scale() {
        int framebuffer = Minecraft.getInstance().getWindow().getWidth();
        return width > 0 && framebuffer > width ? (double) framebuffer / width : 1.0;
    }

    @Override
    protected void init() {
        Window window = Minecraft.getInstance().getWindow();
        shown.resize(window.getWidth(), window.getHeight(), (int) Math.round(scale()));
    }

    @Override
    public void extractRenderState(GuiGraphicsExtractor graphics, int mouseX, int mouseY, float partialTick) {
        double s = scale();
        FabricHud.GuiCanvas canvas = new FabricHud.GuiCanvas(graphics, null);
        canvas.pushTransform(0, 0, (float) (1 / s));
        try {
            shown.render(canvas, mouseX * s, mouseY * s);
        } finally {
            canvas.popTransform();
        }
    }

    @Override
    public boolean mouseClicked(MouseButtonEvent event, boolean doubleClick) {
        double s = scale();
        shown.mousePressed(event.x() * s, event.y() * s);
        return true;
    }

    @Override
    public boolean mouseDragged(MouseButtonEvent event, double dragX, double dragY) {
        double s = scale();
        shown.mouseDragged(event.x() * s, event.y() * s, (event.buttonInfo().modifiers() & SHIFT) != 0);
        return true;
    }

    @Override
    public boolean mouseReleased(MouseButtonEvent event) {
        double s = scale();
        shown.mouseReleased(event.x() * s, event.y() * s);
        return true;
    }

    @Override
    public boolean mouseScrolled(double mouseX, double mouseY, double scrollX, double scrollY) {
        double s = scale();
        shown.mouseScrolled(mouseX * s, mouseY * s, scrollY);
        return true;
    }

    /** A key the mod's screen leaves goes to the game's own handling (Escape closes the screen). */
    @Override
    public boolean keyPressed(KeyEvent event) {
        return shown.keyPressed(event.key(), event.hasControlDown(), event.hasShiftDown()) || super.keyPressed(event);
    }

    /** A typed character outside the basic plane (two chars in the event's text) is not passed on. */
    @Override
    public boolean charTyped(CharacterEvent event) {
        String typed = event.codepointAsString();
        if (typed.length() == 1) {
            shown.charTyped(typed.charAt(0));
        }
        return true;
    }

    /** Files dropped on the game window go to the mod's screen. */
    @Override
    public void onFilesDrop(java.util.List<java.nio.file.Path> files) {
        shown.filesDropped(List.copyOf(files));
    }

    /** Closing goes back to the screen the mod's screen names, or to the game. */
    @Override
    public void onClose() {
        Optional<ScreenPort.GameScreen> parent = shown.parent();
        if (parent.isPresent()) {
            port.set(parent);
        } else {
            super.onClose();
        }
    }

    @Override
    public void removed() {
        shown.removed();
    }
}

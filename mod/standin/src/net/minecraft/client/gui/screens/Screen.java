package net.minecraft.client.gui.screens;

import dev.ostrel.standin.game.GameInternals;
import java.util.ArrayList;
import java.util.List;
import net.fabricmc.fabric.api.client.screen.v1.ScreenEvents;
import net.minecraft.client.Minecraft;
import net.minecraft.client.gui.components.AbstractWidget;
import net.minecraft.client.gui.GuiGraphicsExtractor;
import net.minecraft.client.input.CharacterEvent;
import net.minecraft.client.input.KeyEvent;
import net.minecraft.client.input.MouseButtonEvent;
import net.minecraft.network.chat.Component;

/**
 * The stand-in's screen: the client opens it at the window's GUI size (the stand-in's GUI scale is 1),
 * builds its widgets and then fires the event API's after-init event, draws it every frame after the HUD
 * (a plain screen draws its widgets' messages), hands it the pointer and keys, and tells it when it goes.
 * A click on a widget goes to that widget; Escape closes the screen as the game's screens do.
 */
public abstract class Screen {
    public int width;
    public int height;
    private final Component title;
    /** What closing does instead of going back to the game; null for that. */
    private Runnable closeAction;
    /** The screen's widgets, in the order they were added (the event API's {@code Screens.getWidgets}). */
    private final List<AbstractWidget> widgets = new ArrayList<>();

    protected Screen(Component title) {
        this.title = title;
    }

    public Component getTitle() {
        return title;
    }

    /** Called by the client when the screen is set: its size, then its own initialisation. */
    private void open(int width, int height) {
        this.width = width;
        this.height = height;
        widgets.clear();
        addGameWidgets();
        init();
        ScreenEvents.AFTER_INIT.invoker().afterInit(Minecraft.getInstance(), this, width, height);
    }

    /** The widgets the game's own screen builds as it initialises; none for a plain screen. */
    void addGameWidgets() {}

    /** The game's options screen over this one (the title and pause menus' options button). */
    static void openOptions(Screen from) {
        try {
            Class<?> options = Class.forName("net.minecraft.client.gui.screens.options.OptionsScreen");
            Minecraft.getInstance().setScreen((Screen) GameInternals.construct(options,
                    new Class<?>[] {Screen.class, net.minecraft.client.Options.class}, from,
                    Minecraft.getInstance().options));
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException(e);
        }
    }

    /** A widget the screen's own initialisation adds. */
    void add(AbstractWidget widget) {
        widgets.add(widget);
    }

    protected void init() {}

    public void extractRenderState(GuiGraphicsExtractor graphics, int mouseX, int mouseY, float partialTick) {
        for (AbstractWidget w : List.copyOf(widgets)) {
            graphics.text(null, w.getMessage().getString(), w.getX(), w.getY(), 0xFFFFFFFF, false);
        }
    }

    public boolean mouseClicked(MouseButtonEvent event, boolean doubleClick) {
        for (AbstractWidget w : List.copyOf(widgets)) {
            if ((Boolean) GameInternals.call(AbstractWidget.class, w, "contains",
                    new Class<?>[] {double.class, double.class}, event.x(), event.y())) {
                GameInternals.call(AbstractWidget.class, w, "clicked", new Class<?>[0]);
                return true;
            }
        }
        return false;
    }

    public boolean mouseReleased(MouseButtonEvent event) {
        return false;
    }

    public boolean mouseDragged(MouseButtonEvent event, double dragX, double dragY) {
        return false;
    }

    public boolean mouseScrolled(double mouseX, double mouseY, double scrollX, double scrollY) {
        return false;
    }

    public boolean keyPressed(KeyEvent event) {
        if (event.key() == 256) {
            onClose();
            return true;
        }
        return false;
    }

    public boolean charTyped(CharacterEvent event) {
        return false;
    }

    /**
     * Closes the screen: back to the game, or where the game's own screen that set a close action goes (the
     * stand-in's screens in other packages set it, as they cannot override this without widening the face the
     * game's classes show).
     */
    public void onClose() {
        if (closeAction != null) {
            closeAction.run();
        } else {
            Minecraft.getInstance().setScreen(null);
        }
    }

    public void removed() {}

    /** Files dropped on the game window while the screen shows; a screen that takes none ignores them. */
    public void onFilesDrop(java.util.List<java.nio.file.Path> files) {}
}

package net.minecraft.client.gui.components;

import net.minecraft.network.chat.Component;

/** A widget of a screen: its rectangle in GUI pixels and its message. */
public abstract class AbstractWidget {
    private int x;
    private int y;
    private final int width;
    private final int height;
    private final Component message;

    AbstractWidget() {
        this(0, 0, 0, 0, Component.literal(""));
    }

    AbstractWidget(int x, int y, int width, int height, Component message) {
        this.x = x;
        this.y = y;
        this.width = width;
        this.height = height;
        this.message = message;
    }

    public int getX() {
        return x;
    }

    public int getY() {
        return y;
    }

    public void setY(int y) {
        this.y = y;
    }

    public Component getMessage() {
        return message;
    }

    /** Whether the point (GUI pixels) lies on the widget. */
    private boolean contains(double px, double py) {
        return px >= x && py >= y && px < x + width && py < y + height;
    }

    /** Called by the screen for a click on the widget; a plain widget does nothing with it. */
    void clicked() {}
}

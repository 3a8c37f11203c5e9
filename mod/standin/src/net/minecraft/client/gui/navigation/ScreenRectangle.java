package net.minecraft.client.gui.navigation;

/** A rectangle on screen, in GUI pixels: left and top inclusive, right and bottom exclusive. */
public final class ScreenRectangle {
    private final int left;
    private final int top;
    private final int right;
    private final int bottom;

    private ScreenRectangle(int left, int top, int right, int bottom) {
        this.left = left;
        this.top = top;
        this.right = right;
        this.bottom = bottom;
    }

    public int left() {
        return left;
    }

    public int top() {
        return top;
    }

    public int right() {
        return right;
    }

    public int bottom() {
        return bottom;
    }
}

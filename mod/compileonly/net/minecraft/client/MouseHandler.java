package net.minecraft.client;

public class MouseHandler {
    private MouseHandler() {}

    public boolean isMouseGrabbed() {
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.client;

/**
 * The stand-in's mouse handler: whether the game holds the mouse (the pointer hidden and turning the camera),
 * as the game grabs it in a world with no screen open and lets it go when a screen opens.
 */
public class MouseHandler {
    private volatile boolean mouseGrabbed;

    private MouseHandler() {}

    public boolean isMouseGrabbed() {
        return mouseGrabbed;
    }
}

package dev.ostrel.client.slate;

import dev.ostrel.client.platform.RenderSubmission;
import java.awt.Graphics2D;

/** What a drawn screen offers the host that shows it in the game. */
public interface Drawn {
    void layout(int fbWidth, int fbHeight, int guiScale);

    void paint(Graphics2D g);

    /** Where the pointer is this frame. */
    default void pointer(double x, double y) {}

    default void press(double x, double y) {}

    default void drag(double x, double y, boolean shift) {}

    default void release(double x, double y) {}

    default void scroll(double x, double y, double notches) {}

    /** Esc, Enter, Backspace, Delete, the paste shortcut; the pointer is where the key was pressed. */
    default void key(int key, boolean ctrl, boolean shift, double x, double y) {}

    default void typed(char c) {}

    /** True once the screen has closed itself (it then already chose what comes next). */
    default boolean closed() {
        return false;
    }

    default void removed() {}

    /** Once per client tick. */
    default void tick() {}

    /** Files dropped on the window over the drawing. */
    default void filesDropped(java.util.List<java.nio.file.Path> files) {}

    /** What the game draws over the blitted layer (avatars, faces), in GUI pixels. */
    default void overlay(RenderSubmission.Canvas canvas, int guiScale) {}
}

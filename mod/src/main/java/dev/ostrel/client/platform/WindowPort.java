package dev.ostrel.client.platform;

/** The game window. */
public interface WindowPort {
    int framebufferWidth();

    int framebufferHeight();

    boolean fullscreen();

    boolean focused();

    boolean iconified();

    /** The monitor's refresh rate in Hz, or -1 when unknown. */
    int refreshRate();
}

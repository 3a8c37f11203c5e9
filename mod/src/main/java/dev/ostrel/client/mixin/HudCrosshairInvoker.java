package dev.ostrel.client.mixin;

/** Calls the HUD's crosshair extraction. */
public interface HudCrosshairInvoker {

    void ostrel$extractCrosshair(Object graphics, Object deltaTracker);
}

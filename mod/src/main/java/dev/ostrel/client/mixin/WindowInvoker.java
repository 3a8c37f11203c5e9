package dev.ostrel.client.mixin;

/** Calls the window's mode change. */
public interface WindowInvoker {

    void ostrel$setMode();
}

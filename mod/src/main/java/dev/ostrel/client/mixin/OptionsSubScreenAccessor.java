package dev.ostrel.client.mixin;

/** Reads the screen an options sub-screen returns to. */
public interface OptionsSubScreenAccessor {

    Object ostrel$lastScreen();
}

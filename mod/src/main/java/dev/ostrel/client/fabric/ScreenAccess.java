package dev.ostrel.client.fabric;

import java.lang.reflect.Field;
import java.lang.reflect.Method;
import net.minecraft.client.gui.screens.Screen;

/**
 * Where the game shows a screen and where it keeps the one shown, looked up by name on the client's class
 * and its GUI's: 26.1's client shows one through {@code setScreen(Screen)} and keeps it in its public
 * {@code screen} field; 26.2 sets screens through its GUI's {@code setScreen(Screen)} and hands out the shown
 * one through the GUI's {@code screen()}. 26.2's client also has {@code setScreenAndShow(Screen)}, which forces
 * a frame as it shows the screen; it is taken only where the GUI has no setter.
 */
record ScreenAccess(Method setter, boolean setterOnGui, Field shownField, Method shownOnGui) {

    /** The members of {@code client} and {@code gui}; throws, naming what is missing, where the game has neither form. */
    static ScreenAccess find(Class<?> client, Class<?> gui) {
        Method setter = method(client, "setScreen", Screen.class);
        boolean onGui = false;
        if (setter == null) {
            setter = method(gui, "setScreen", Screen.class);
            onGui = setter != null;
        }
        if (setter == null) {
            setter = method(client, "setScreenAndShow", Screen.class);
        }
        if (setter == null) {
            throw new IllegalStateException(
                    "neither the client has setScreen(Screen) or setScreenAndShow(Screen) nor its GUI setScreen(Screen)");
        }
        Field field = null;
        try {
            field = client.getField("screen");
        } catch (NoSuchFieldException e) {
            // 26.2: the GUI hands out the shown screen instead.
        }
        if (field != null && !Screen.class.isAssignableFrom(field.getType())) {
            field = null;
        }
        Method shown = field == null ? method(gui, "screen") : null;
        if (field == null && (shown == null || !Screen.class.isAssignableFrom(shown.getReturnType()))) {
            throw new IllegalStateException("neither the client has a field screen nor its GUI screen()");
        }
        return new ScreenAccess(setter, onGui, field, shown);
    }

    private static Method method(Class<?> owner, String name, Class<?>... parameters) {
        try {
            return owner.getMethod(name, parameters);
        } catch (NoSuchMethodException e) {
            return null;
        }
    }

    /** Shows {@code s} (null: none); what the game's call throws reaches the caller as it would from the game. */
    void show(Object client, Object gui, Screen s) {
        Reflected.call(setter, setterOnGui ? gui : client, s);
    }

    /** The screen shown, or null. */
    Screen shown(Object client, Object gui) {
        try {
            return (Screen) (shownField != null ? shownField.get(client) : Reflected.call(shownOnGui, gui));
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(e);
        }
    }
}

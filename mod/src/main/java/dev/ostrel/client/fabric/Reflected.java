package dev.ostrel.client.fabric;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/** Calls of game members the binding found by reflection when it bound (members the game keeps protected). */
final class Reflected {
    private Reflected() {}

    /** Calls {@code m}; what the game's own code throws reaches the caller as it would from a direct call. */
    static Object call(Method m, Object receiver, Object... args) {
        try {
            return m.invoke(receiver, args);
        } catch (InvocationTargetException e) {
            if (e.getCause() instanceof RuntimeException r) {
                throw r;
            }
            if (e.getCause() instanceof Error err) {
                throw err;
            }
            throw new IllegalStateException(e.getCause());
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(e);
        }
    }
}

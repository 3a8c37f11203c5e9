package dev.ostrel.standin.game;

import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/**
 * How the stand-in's own control surface reaches the state of its game, event-API and library classes.
 * Those classes show exactly the public face the mod was compiled against; what the stand-in needs
 * beyond it (a key event with its codes, a time packet with its time, the window hints set so far) are
 * their private members, reached here.
 */
public final class GameInternals {
    private GameInternals() {}

    /**
     * A new object through the class's no-argument constructor, which the game's class keeps to itself (no
     * public source shows one), so the stand-in builds its objects past it.
     */
    public static <T> T construct(Class<T> type) {
        return construct(type, new Class<?>[0]);
    }

    /** A new object through the class's private constructor of those parameter types. */
    public static <T> T construct(Class<T> type, Class<?>[] parameters, Object... args) {
        try {
            Constructor<T> k = type.getDeclaredConstructor(parameters);
            k.setAccessible(true);
            return k.newInstance(args);
        } catch (InvocationTargetException e) {
            throw rethrow(e.getCause());
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("the stand-in's " + type.getName() + " lacks that constructor", e);
        }
    }

    /** Calls the private method of that name and parameter types (static when target is null). */
    public static Object call(Class<?> type, Object target, String name, Class<?>[] parameters, Object... args) {
        try {
            Method m = type.getDeclaredMethod(name, parameters);
            m.setAccessible(true);
            return m.invoke(target, args);
        } catch (InvocationTargetException e) {
            throw rethrow(e.getCause());
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("the stand-in's " + type.getName() + " lacks " + name, e);
        }
    }

    /** The value of the class's private static field of that name. */
    public static Object staticField(Class<?> type, String name) {
        try {
            java.lang.reflect.Field f = type.getDeclaredField(name);
            f.setAccessible(true);
            return f.get(null);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("the stand-in's " + type.getName() + " has no field " + name, e);
        }
    }

    /** The value of the object's private field of that name, declared by its class or a super class. */
    public static Object field(Object target, String name) {
        for (Class<?> c = target.getClass(); c != null; c = c.getSuperclass()) {
            try {
                java.lang.reflect.Field f = c.getDeclaredField(name);
                f.setAccessible(true);
                return f.get(target);
            } catch (NoSuchFieldException e) {
                // look in the super class
            } catch (IllegalAccessException e) {
                throw new IllegalStateException(e);
            }
        }
        throw new IllegalStateException("the stand-in's " + target.getClass().getName() + " has no field " + name);
    }

    /** Sets the object's (or, with a class, the class's static) private field of that name. */
    public static void setField(Class<?> type, Object target, String name, Object value) {
        try {
            java.lang.reflect.Field f = type.getDeclaredField(name);
            f.setAccessible(true);
            f.set(target, value);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("the stand-in's " + type.getName() + " has no field " + name, e);
        }
    }

    private static RuntimeException rethrow(Throwable t) {
        if (t instanceof RuntimeException r) {
            throw r;
        }
        if (t instanceof Error e) {
            throw e;
        }
        return new IllegalStateException(t);
    }
}

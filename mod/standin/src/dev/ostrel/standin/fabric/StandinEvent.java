package dev.ostrel.standin.fabric;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import net.fabricmc.fabric.api.event.Event;

/**
 * The event API's event for the stand-in: listeners in the order they registered, and an invoker of the
 * callback interface that calls each of them in turn, as the event API's array-backed events do.
 */
public final class StandinEvent<T> extends Event<T> {
    private final List<T> listeners = new CopyOnWriteArrayList<>();

    private StandinEvent(Class<T> callback) {
        InvocationHandler each = (proxy, method, args) -> {
            if (method.getDeclaringClass() == Object.class) {
                return objectMethod(proxy, method, args);
            }
            for (T listener : listeners) {
                try {
                    method.invoke(listener, args);
                } catch (InvocationTargetException e) {
                    throw e.getCause();
                }
            }
            return null;
        };
        invoker = callback.cast(Proxy.newProxyInstance(callback.getClassLoader(), new Class<?>[] {callback}, each));
    }

    private static Object objectMethod(Object proxy, Method method, Object[] args) {
        return switch (method.getName()) {
            case "equals" -> proxy == args[0];
            case "hashCode" -> System.identityHashCode(proxy);
            default -> "event invoker";
        };
    }

    /** A new event whose listeners implement that callback interface (its methods return nothing). */
    public static <T> Event<T> of(Class<T> callback) {
        return new StandinEvent<>(callback);
    }

    @Override
    public void register(T listener) {
        listeners.add(listener);
    }
}

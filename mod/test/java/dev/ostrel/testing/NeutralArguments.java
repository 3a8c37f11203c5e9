package dev.ostrel.testing;

import dev.ostrel.standin.game.Woven;
import java.lang.reflect.Array;
import java.lang.reflect.Method;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/** The arguments a woven call of an injection method passes when a test has nothing to say about them. */
public final class NeutralArguments {
    private NeutralArguments() {}

    /** A fresh callback for the callback parameters, zero or false for primitives, empty arrays, null else. */
    public static Object[] of(Method m) {
        Class<?>[] types = m.getParameterTypes();
        Object[] args = new Object[types.length];
        for (int i = 0; i < types.length; i++) {
            Class<?> t = types[i];
            if (t == CallbackInfoReturnable.class) {
                args[i] = Woven.returnable(m, null);
            } else if (t == CallbackInfo.class) {
                args[i] = Woven.callback(m);
            } else if (t.isPrimitive()) {
                // The element of a new one-element array is the type's own zero (false, '\0', 0).
                args[i] = Array.get(Array.newInstance(t, 1), 0);
            } else if (t.isArray()) {
                args[i] = Array.newInstance(t.getComponentType(), 0);
            }
        }
        return args;
    }
}

package dev.ostrel.standin.game;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.lang.invoke.MethodHandles;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import org.spongepowered.asm.mixin.injection.Inject;
import org.spongepowered.asm.mixin.injection.ModifyArg;
import org.spongepowered.asm.mixin.injection.ModifyConstant;
import org.spongepowered.asm.mixin.injection.ModifyVariable;
import org.spongepowered.asm.mixin.injection.Redirect;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * Calls a hook class's own injection methods the way the code the hook system weaves into a target
 * calls them: the injection method itself, on an object of the hook class standing for the target,
 * with the callback the injection point hands it. Everything the hook does, its guard included, runs
 * as it would in the game.
 */
public final class Woven {
    private static final List<String> PACKAGES = List.of("dev.ostrel.client.mixin.", "dev.ostrel.client.mixin.compat.");
    private static final Map<Class<?>, Object> TARGETS = new ConcurrentHashMap<>();

    private Woven() {}

    /** The hook class of that simple name in the mod's two hook packages. */
    public static Class<?> hookClass(String hook) {
        for (String pkg : PACKAGES) {
            try {
                return Class.forName(pkg + hook, true, Woven.class.getClassLoader());
            } catch (ClassNotFoundException e) {
                // the other package
            }
        }
        throw new IllegalArgumentException("no hook class " + hook);
    }

    /** The injection methods of a hook class (the handlers of its injectors), by name. */
    public static List<Method> injections(Class<?> hookClass) {
        List<Method> out = new ArrayList<>();
        for (Method m : hookClass.getDeclaredMethods()) {
            if (m.isAnnotationPresent(Inject.class) || m.isAnnotationPresent(Redirect.class)
                    || m.isAnnotationPresent(ModifyArg.class) || m.isAnnotationPresent(ModifyVariable.class)
                    || m.isAnnotationPresent(ModifyConstant.class)) {
                m.setAccessible(true);
                out.add(m);
            }
        }
        out.sort(Comparator.comparing(Method::getName));
        return out;
    }

    /** The injection method of that name. */
    public static Method injection(String hook, String method) {
        for (Method m : injections(hookClass(hook))) {
            if (m.getName().equals(method)) {
                return m;
            }
        }
        throw new IllegalArgumentException("no injection " + hook + "." + method);
    }

    /** The object of the hook class that stands for its target, for hooks that do not read their target. */
    public static Object target(Class<?> hookClass) {
        return TARGETS.computeIfAbsent(hookClass, Woven::instantiate);
    }

    /** A callback for the injection as its point hands it: cancellable as the injection declares. */
    public static CallbackInfo callback(Method injection) {
        Inject inject = injection.getAnnotation(Inject.class);
        return new CallbackInfo(injection.getName(), inject != null && inject.cancellable());
    }

    /** A callback with the target method's result, for an injection at a return. */
    public static <R> CallbackInfoReturnable<R> returnable(Method injection, R value) {
        Inject inject = injection.getAnnotation(Inject.class);
        @SuppressWarnings("unchecked")
        CallbackInfoReturnable<R> cir = GameInternals.construct(CallbackInfoReturnable.class,
                new Class<?>[] {String.class, boolean.class, Object.class}, injection.getName(),
                inject != null && inject.cancellable(), value);
        return cir;
    }

    /** An injection at a point of a method without a result: its arguments, then the callback it got. */
    public static CallbackInfo inject(String hook, String method, Object... args) {
        Method m = injection(hook, method);
        CallbackInfo ci = callback(m);
        invoke(null, m, append(args, ci));
        return ci;
    }

    /** An injection into a method with a result, at its return: the callback holds the result to use. */
    public static <R> CallbackInfoReturnable<R> injectReturn(String hook, String method, R value, Object... args) {
        Method m = injection(hook, method);
        CallbackInfoReturnable<R> cir = returnable(m, value);
        invoke(null, m, append(args, cir));
        return cir;
    }

    /** A call or value replaced or changed by the injection: its arguments in, its answer out. */
    public static Object call(String hook, String method, Object... args) {
        return invoke(null, injection(hook, method), args);
    }

    /**
     * Calls the injection on the given target (an object of the hook class, or null for the hook class's
     * stand-in target); what the injection throws comes out as it would from the woven target method.
     */
    public static Object invoke(Object self, Method injection, Object... args) {
        Object on = Modifier.isStatic(injection.getModifiers()) ? null
                : self != null ? self : target(injection.getDeclaringClass());
        try {
            return injection.invoke(on, args);
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof RuntimeException r) {
                throw r;
            }
            if (cause instanceof Error err) {
                throw err;
            }
            throw new WovenException(cause);
        } catch (IllegalAccessException e) {
            throw new IllegalStateException(e);
        }
    }

    /** A checked exception the injection threw, as the target method would have thrown it. */
    public static final class WovenException extends RuntimeException {
        WovenException(Throwable cause) {
            super(cause);
        }
    }

    private static Object[] append(Object[] args, Object last) {
        Object[] all = java.util.Arrays.copyOf(args, args.length + 1);
        all[args.length] = last;
        return all;
    }

    /** A concrete class of the (abstract) hook class, defined beside it, and one object of it. */
    private static Object instantiate(Class<?> hookClass) {
        try {
            if (!Modifier.isAbstract(hookClass.getModifiers())) {
                var c = hookClass.getDeclaredConstructor();
                c.setAccessible(true);
                return c.newInstance();
            }
            MethodHandles.Lookup lookup = MethodHandles.privateLookupIn(hookClass, MethodHandles.lookup());
            Class<?> concrete = lookup.defineClass(subclass(hookClass.getName().replace('.', '/') + "$Target",
                    hookClass.getName().replace('.', '/')));
            var c = concrete.getDeclaredConstructor();
            c.setAccessible(true);
            return c.newInstance();
        } catch (ReflectiveOperationException | IOException e) {
            throw new IllegalStateException("cannot stand in for the target of " + hookClass.getName(), e);
        }
    }

    /** The class file of "final class NAME extends SUPER { NAME() { super(); } }". */
    private static byte[] subclass(String name, String superName) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        out.writeInt(0xCAFEBABE);
        out.writeShort(0);
        out.writeShort(61);
        out.writeShort(10);
        out.writeByte(1);
        out.writeUTF(name);                 // 1
        out.writeByte(7);
        out.writeShort(1);                  // 2 this class
        out.writeByte(1);
        out.writeUTF(superName);            // 3
        out.writeByte(7);
        out.writeShort(3);                  // 4 super class
        out.writeByte(1);
        out.writeUTF("<init>");             // 5
        out.writeByte(1);
        out.writeUTF("()V");                // 6
        out.writeByte(12);
        out.writeShort(5);
        out.writeShort(6);                  // 7 name and type
        out.writeByte(10);
        out.writeShort(4);
        out.writeShort(7);                  // 8 super constructor
        out.writeByte(1);
        out.writeUTF("Code");               // 9
        out.writeShort(0x0010 | 0x0020);    // final, super
        out.writeShort(2);
        out.writeShort(4);
        out.writeShort(0);                  // interfaces
        out.writeShort(0);                  // fields
        out.writeShort(1);                  // methods
        out.writeShort(0);                  // package-private constructor
        out.writeShort(5);
        out.writeShort(6);
        out.writeShort(1);
        out.writeShort(9);
        out.writeInt(17);
        out.writeShort(1);                  // max stack
        out.writeShort(1);                  // max locals
        out.writeInt(5);
        out.writeByte(0x2a);                // aload_0
        out.writeByte(0xb7);                // invokespecial super()
        out.writeShort(8);
        out.writeByte(0xb1);                // return
        out.writeShort(0);                  // exception table
        out.writeShort(0);                  // code attributes
        out.writeShort(0);                  // class attributes
        out.flush();
        return bytes.toByteArray();
    }
}

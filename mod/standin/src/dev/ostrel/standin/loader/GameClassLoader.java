package dev.ostrel.standin.loader;

import java.net.URL;
import java.net.URLClassLoader;

/**
 * Loads the game and the mods from one set of jars, child first, so that game and mod classes see
 * each other; the loader's own shared types and the runtime come from the parent.
 */
final class GameClassLoader extends URLClassLoader {
    static {
        registerAsParallelCapable();
    }

    GameClassLoader(URL[] urls, ClassLoader parent) {
        super("standin-game", urls, parent);
    }

    private static boolean parentFirst(String name) {
        return name.startsWith("java.") || name.startsWith("javax.") || name.startsWith("jdk.")
                || name.startsWith("sun.") || name.startsWith("com.sun.") || name.startsWith("com.google.gson.")
                || name.startsWith("dev.ostrel.standin.loader.") || name.startsWith("org.junit.");
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        if (parentFirst(name)) {
            return super.loadClass(name, resolve);
        }
        synchronized (getClassLoadingLock(name)) {
            Class<?> c = findLoadedClass(name);
            if (c == null) {
                try {
                    c = findClass(name);
                } catch (ClassNotFoundException e) {
                    c = super.loadClass(name, false);
                }
            }
            if (resolve) {
                resolveClass(c);
            }
            return c;
        }
    }
}

package dev.ostrel.standin.loader;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.security.CodeSource;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.Collections;
import java.util.Enumeration;
import java.io.IOException;

/**
 * Loads the game and the mods from one set of jars, child first, so that game and mod classes see
 * each other; the loader's own shared types and the runtime come from the parent. It answers the loader
 * API's questions (mods, versions, folders) and can list the classes it defines while a step runs.
 */
final class GameClassLoader extends URLClassLoader implements LoaderFacts {
    static {
        registerAsParallelCapable();
    }

    /** A class defined from one of the jars, and the jar it came from. */
    record Defined(String name, URL source) {}

    private final Map<String, String> versions;
    private final Path gameDir;
    private final List<String> launchArguments;
    /** Classes this game lacks (binary names). */
    private final Set<String> absent;
    private volatile List<Defined> watched;

    GameClassLoader(URL[] urls, ClassLoader parent, Map<String, String> versions, Path gameDir, Set<String> absent,
            List<String> launchArguments) {
        super("standin-game", urls, parent);
        this.versions = Map.copyOf(versions);
        this.gameDir = gameDir;
        this.absent = Set.copyOf(absent);
        this.launchArguments = List.copyOf(launchArguments);
    }

    private boolean isAbsent(String resource) {
        return resource.endsWith(".class")
                && absent.contains(resource.substring(0, resource.length() - 6).replace('/', '.'));
    }

    @Override
    public URL getResource(String name) {
        return isAbsent(name) ? null : super.getResource(name);
    }

    @Override
    public Enumeration<URL> getResources(String name) throws IOException {
        return isAbsent(name) ? Collections.emptyEnumeration() : super.getResources(name);
    }

    private static boolean parentFirst(String name) {
        return name.startsWith("java.") || name.startsWith("javax.") || name.startsWith("jdk.")
                || name.startsWith("sun.") || name.startsWith("com.sun.") || name.startsWith("com.google.gson.")
                || name.startsWith("dev.ostrel.standin.loader.") || name.startsWith("org.junit.");
    }

    /** Step that may throw. */
    interface Step {
        void run() throws Exception;
    }

    /** Runs the step and returns the classes defined from the jars meanwhile, in order. */
    synchronized List<Defined> definedWhile(Step step) throws Exception {
        watched = new ArrayList<>();
        try {
            step.run();
            return List.copyOf(watched);
        } finally {
            watched = null;
        }
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        if (parentFirst(name)) {
            return super.loadClass(name, resolve);
        }
        if (absent.contains(name)) {
            throw new ClassNotFoundException(name);
        }
        synchronized (getClassLoadingLock(name)) {
            Class<?> c = findLoadedClass(name);
            if (c == null) {
                try {
                    c = findClass(name);
                    note(c);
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

    private void note(Class<?> c) {
        List<Defined> list = watched;
        if (list != null) {
            CodeSource source = c.getProtectionDomain().getCodeSource();
            synchronized (list) {
                list.add(new Defined(c.getName(), source == null ? null : source.getLocation()));
            }
        }
    }

    @Override
    public Map<String, String> modVersions() {
        return versions;
    }

    @Override
    public Path gameDir() {
        return gameDir;
    }

    @Override
    public Path configDir() {
        return gameDir.resolve("config");
    }

    @Override
    public List<String> launchArguments() {
        return launchArguments;
    }
}

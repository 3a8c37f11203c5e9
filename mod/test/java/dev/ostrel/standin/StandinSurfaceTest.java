package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.lang.reflect.Constructor;
import java.lang.reflect.Executable;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.lang.reflect.Type;
import java.lang.reflect.TypeVariable;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Collectors;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import org.junit.jupiter.api.Test;

/**
 * The stand-in game is the platform the mod was compiled against: every class the compile-only surface
 * declares is in the stand-in with the same public and protected signatures (the stand-in's bodies work,
 * the declarations' do not), and the stand-in adds no public class of the platform's packages that the
 * surface does not declare. A stand-in that drifted from the declarations would let the tests pass on a
 * game the mod cannot link against.
 */
class StandinSurfaceTest {
    /** The packages of the loader, its event API, the hook system, the game and the game's libraries. */
    private static final List<String> PLATFORM = List.of("net/minecraft/", "com/mojang/", "net/fabricmc/",
            "org/spongepowered/", "org/apache/logging/", "org/lwjgl/", "org/slf4j/", "org/joml/", "org/objectweb/");

    private static final int MEMBER_FLAGS = Modifier.PUBLIC | Modifier.PROTECTED | Modifier.STATIC
            | Modifier.FINAL | Modifier.ABSTRACT;
    private static final int CLASS_FLAGS = MEMBER_FLAGS | Modifier.INTERFACE;

    private static Set<String> classes(Path jar) throws IOException {
        Set<String> names = new TreeSet<>();
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            for (ZipEntry e : java.util.Collections.list(zip.entries())) {
                String n = e.getName();
                if (n.endsWith(".class") && !n.equals("module-info.class")
                        && PLATFORM.stream().anyMatch(n::startsWith)) {
                    names.add(n.substring(0, n.length() - 6).replace('/', '.'));
                }
            }
        }
        return names;
    }

    private static URLClassLoader loader(Path... jars) throws IOException {
        List<URL> urls = new ArrayList<>();
        for (Path j : jars) {
            urls.add(j.toUri().toURL());
        }
        return new URLClassLoader(urls.toArray(URL[]::new), ClassLoader.getPlatformClassLoader());
    }

    private static String types(Type[] types) {
        return Arrays.stream(types).map(Type::getTypeName).collect(Collectors.joining(", "));
    }

    private static String typeParameters(TypeVariable<?>[] vars) {
        if (vars.length == 0) {
            return "";
        }
        return "<" + Arrays.stream(vars).map(v -> v.getName() + " extends " + types(v.getBounds()))
                .collect(Collectors.joining(", ")) + "> ";
    }

    private static boolean visible(int modifiers) {
        return (modifiers & (Modifier.PUBLIC | Modifier.PROTECTED)) != 0;
    }

    private static String executable(Executable e, String returns) {
        String defaults = e instanceof Method m && m.isDefault() ? "default " : "";
        return Modifier.toString(e.getModifiers() & MEMBER_FLAGS) + " " + defaults + typeParameters(e.getTypeParameters())
                + returns + e.getName() + "(" + types(e.getGenericParameterTypes()) + ")"
                + (e.getGenericExceptionTypes().length == 0 ? "" : " throws " + types(e.getGenericExceptionTypes()));
    }

    /**
     * Whether the method overrides one of every object's own (equality, hash, text): a stand-in's working
     * value class has them where the declaration needs none, and every class answers them either way.
     */
    private static boolean objectMethod(Method m) {
        return m.getName().equals("equals") && m.getParameterCount() == 1 && m.getParameterTypes()[0] == Object.class
                || (m.getName().equals("hashCode") || m.getName().equals("toString")) && m.getParameterCount() == 0;
    }

    /** The class's public face, one line per visible member, in a stable order. */
    static List<String> surface(Class<?> c) {
        List<String> lines = new ArrayList<>();
        Type superclass = c.getGenericSuperclass();
        lines.add("class " + Modifier.toString(c.getModifiers() & CLASS_FLAGS) + " " + typeParameters(c.getTypeParameters())
                + (superclass == null ? "" : "extends " + superclass.getTypeName())
                + " implements " + types(c.getGenericInterfaces()));
        Set<String> members = new TreeSet<>();
        for (Field f : c.getDeclaredFields()) {
            if (visible(f.getModifiers()) && !f.isSynthetic()) {
                members.add("field " + Modifier.toString(f.getModifiers() & MEMBER_FLAGS) + " "
                        + f.getGenericType().getTypeName() + " " + f.getName());
            }
        }
        for (Constructor<?> k : c.getDeclaredConstructors()) {
            if (visible(k.getModifiers()) && !k.isSynthetic()) {
                members.add("constructor " + executable(k, ""));
            }
        }
        for (Method m : c.getDeclaredMethods()) {
            if (visible(m.getModifiers()) && !m.isSynthetic() && !m.isBridge() && !objectMethod(m)) {
                members.add("method " + executable(m, m.getGenericReturnType().getTypeName() + " "));
            }
        }
        lines.addAll(members);
        return lines;
    }

    @Test
    void standinClassesHaveTheSignaturesOfTheCompileOnlySurface() throws Exception {
        Path declared = TestConfig.outDir().resolve("compileonly.jar");
        Path standin = TestConfig.standinJar();
        Set<String> declaredClasses = classes(declared);
        Set<String> standinClasses = classes(standin);
        assertTrue(declaredClasses.size() > 100, "the compile-only jar lists its classes: " + declaredClasses.size());
        List<String> faults = new ArrayList<>();
        try (URLClassLoader d = loader(declared);
             URLClassLoader s = loader(standin, TestConfig.modJar(), Path.of(System.getProperty("modtest.gson",
                     "/usr/share/java/gson.jar")))) {
            for (String name : declaredClasses) {
                if (!standinClasses.contains(name)) {
                    faults.add(name + ": declared, but not in the stand-in");
                    continue;
                }
                List<String> want = surface(Class.forName(name, false, d));
                List<String> got = surface(Class.forName(name, false, s));
                if (!want.equals(got)) {
                    List<String> missing = new ArrayList<>(want);
                    missing.removeAll(got);
                    List<String> extra = new ArrayList<>(got);
                    extra.removeAll(want);
                    faults.add(name + ": declared but not in the stand-in " + missing + "; in the stand-in only " + extra);
                }
            }
            for (String name : standinClasses) {
                if (!declaredClasses.contains(name) && Modifier.isPublic(Class.forName(name, false, s).getModifiers())) {
                    faults.add(name + ": a public platform class of the stand-in that the surface does not declare");
                }
            }
        }
        assertEquals(List.of(), faults, String.join("\n", faults));
    }
}

package dev.ostrel.build;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.lang.reflect.Constructor;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Collections;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.stream.Collectors;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import org.junit.jupiter.api.Test;

/**
 * The compile-only surface declares only the constructors a source shows: every public or protected
 * constructor of its classes is listed in {@code compileonly-constructors.txt} beside this test, each with
 * the source it was read in, and the list names none the surface lacks. A class written without a
 * constructor gets the compiler's public one, which no source shows: that is the fault this catches.
 */
class CompileOnlyConstructorsTest {
    private static final Path LIST =
            TestConfig.modDir().resolve("test/java/dev/ostrel/build/compileonly-constructors.txt");

    /** "owner(parameter types)" of each public or protected constructor of the compile-only classes. */
    private static Set<String> declared() throws IOException, ReflectiveOperationException {
        Path jar = TestConfig.outDir().resolve("compileonly.jar");
        Set<String> found = new TreeSet<>();
        try (ZipFile zip = new ZipFile(jar.toFile());
                URLClassLoader loader = new URLClassLoader(new URL[] {jar.toUri().toURL()},
                        ClassLoader.getPlatformClassLoader())) {
            for (ZipEntry e : Collections.list(zip.entries())) {
                String n = e.getName();
                if (!n.endsWith(".class") || n.equals("module-info.class")) {
                    continue;
                }
                Class<?> c = Class.forName(n.substring(0, n.length() - 6).replace('/', '.'), false, loader);
                for (Constructor<?> k : c.getDeclaredConstructors()) {
                    if ((k.getModifiers() & (Modifier.PUBLIC | Modifier.PROTECTED)) != 0 && !k.isSynthetic()) {
                        found.add(signature(k));
                    }
                }
            }
        }
        return found;
    }

    static String signature(Constructor<?> k) {
        return k.getDeclaringClass().getName() + "(" + Arrays.stream(k.getParameterTypes()).map(Class::getName)
                .collect(Collectors.joining(", ")) + ")";
    }

    /** The list: "constructor | source" a line, blank lines and lines starting with # aside. */
    private static Map<String, String> listed() throws IOException {
        Map<String, String> list = new TreeMap<>();
        for (String line : Files.readAllLines(LIST, StandardCharsets.UTF_8)) {
            String l = line.strip();
            if (l.isEmpty() || l.startsWith("#")) {
                continue;
            }
            int bar = l.indexOf(" | ");
            assertTrue(bar > 0, "a line of " + LIST.getFileName() + " without \" | source\": " + l);
            String before = list.put(l.substring(0, bar).strip(), l.substring(bar + 3).strip());
            assertTrue(before == null, "listed twice: " + l);
        }
        return list;
    }

    @Test
    void everyConstructorTheSurfaceDeclaresIsListedWithItsSourceAndNoneElse() throws Exception {
        Set<String> declared = declared();
        Map<String, String> listed = listed();
        assertFalse(declared.isEmpty(), "no constructor read off compileonly.jar");
        Set<String> unlisted = new TreeSet<>(declared);
        unlisted.removeAll(listed.keySet());
        assertEquals(Set.of(), unlisted, "public or protected constructors no source is listed for (give the class a"
                + " private constructor, or list the constructor with its source)");
        Set<String> gone = new TreeSet<>(listed.keySet());
        gone.removeAll(declared);
        assertEquals(Set.of(), gone, "listed constructors the surface does not declare");
        listed.forEach((k, source) -> assertFalse(source.isEmpty(), "no source for " + k));
    }
}

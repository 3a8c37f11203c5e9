package dev.ostrel.testing;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.stream.Stream;

/** Where the test run finds the built artefacts; set by mod/test.sh. */
public final class TestConfig {
    private TestConfig() {}

    public static Path modDir() {
        return Path.of(System.getProperty("modtest.modDir", "mod")).toAbsolutePath();
    }

    public static Path outDir() {
        return Path.of(System.getProperty("modtest.outDir", "mod/out")).toAbsolutePath();
    }

    public static Path modJar() {
        return outDir().resolve("ostrel-mod.jar");
    }

    public static Path standinJar() {
        return outDir().resolve("standin.jar");
    }

    /** The java launcher of the newest JDK in /usr/lib/jvm with at least the given feature version. */
    public static Optional<Path> javaAtLeast(int feature) {
        Path jvms = Path.of(System.getProperty("modtest.jvmDir", "/usr/lib/jvm"));
        List<Path> found = new ArrayList<>();
        int best = -1;
        Path bestJava = null;
        try (Stream<Path> s = Files.list(jvms)) {
            found.addAll(s.toList());
        } catch (IOException e) {
            return Optional.empty();
        }
        for (Path home : found) {
            Path java = home.resolve("bin").resolve("java");
            Path release = home.resolve("release");
            if (!Files.isExecutable(java) || !Files.isRegularFile(release)) {
                continue;
            }
            try {
                for (String line : Files.readAllLines(release)) {
                    if (line.startsWith("JAVA_VERSION=")) {
                        String v = line.substring("JAVA_VERSION=".length()).replace("\"", "");
                        int major = Integer.parseInt(v.split("[.+-]")[0]);
                        if (major >= feature && major > best) {
                            best = major;
                            bestJava = java;
                        }
                    }
                }
            } catch (IOException | NumberFormatException ignored) {
                // not a JDK we can use
            }
        }
        return Optional.ofNullable(bestJava);
    }
}

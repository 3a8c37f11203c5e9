package dev.ostrel.testing;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

/**
 * A small mod jar made in a test: Java sources compiled against the compile-only declarations, a
 * fabric.mod.json and one hook configuration. It starts as a jar the loader accepts; each test breaks one
 * thing. "extra" sources are compiled beside it but left out of the jar (types the jar refers to that
 * neither it nor the declared surface provides); "declared" sources are compiled beside it too and stand
 * as declarations of the platform ({@link #declarations}). The jar carries a small guard of its own under
 * the mod's guard name, so its hook calls through a guard as the mod's hooks do.
 */
public final class ModJarFixture {
    public final Map<String, String> sources = new LinkedHashMap<>();
    public final Map<String, String> extra = new LinkedHashMap<>();
    public final Map<String, String> declared = new LinkedHashMap<>();
    public final Map<String, String> files = new LinkedHashMap<>();
    public String client = "t.Client";
    public String preLaunch = "t.PreLaunch";
    public boolean required = false;
    /** The configuration's minVersion; null leaves the key out. */
    public String minVersion = "0.8";
    /**
     * Nested library jars under META-INF/jars, listed in fabric.mod.json: file name to the nested jar's own
     * fabric.mod.json (null: none). Each holds one class, lib.&lt;name&gt;.Thing.
     */
    public final Map<String, String> nested = new LinkedHashMap<>();

    /** An accepted mod: both entry points, a plugin, one injecting hook and one accessor. */
    public static ModJarFixture valid() {
        ModJarFixture f = new ModJarFixture();
        f.sources.put("t.Client", """
                package t;
                public class Client implements net.fabricmc.api.ClientModInitializer {
                    public void onInitializeClient() {}
                }""");
        f.sources.put("t.PreLaunch", """
                package t;
                public class PreLaunch implements net.fabricmc.loader.api.entrypoint.PreLaunchEntrypoint {
                    public void onPreLaunch() {}
                }""");
        f.sources.put("t.mixin.Plugin", """
                package t.mixin;
                import java.util.List;
                import java.util.Set;
                import org.objectweb.asm.tree.ClassNode;
                import org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin;
                import org.spongepowered.asm.mixin.extensibility.IMixinInfo;
                public class Plugin implements IMixinConfigPlugin {
                    public void onLoad(String p) {}
                    public String getRefMapperConfig() { return null; }
                    public boolean shouldApplyMixin(String target, String mixin) { return true; }
                    public void acceptTargets(Set<String> mine, Set<String> others) {}
                    public List<String> getMixins() { return null; }
                    public void preApply(String t, ClassNode n, String m, IMixinInfo i) {}
                    public void postApply(String t, ClassNode n, String m, IMixinInfo i) {}
                }""");
        f.sources.put("t.mixin.TickMixin", """
                package t.mixin;
                import org.spongepowered.asm.mixin.Mixin;
                import org.spongepowered.asm.mixin.injection.At;
                import org.spongepowered.asm.mixin.injection.Inject;
                import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
                @Mixin(targets = "net.minecraft.client.Minecraft")
                public abstract class TickMixin {
                    @Inject(method = "tick", at = @At("HEAD"))
                    private void ostrel$tick(CallbackInfo ci) {
                        dev.ostrel.client.hook.HookGuard.run("TickMixin.tick", () -> {});
                    }
                }""");
        f.sources.put("dev.ostrel.client.hook.HookGuard", """
                package dev.ostrel.client.hook;
                public final class HookGuard {
                    public static boolean run(String key, Runnable body) { body.run(); return true; }
                    public static <T> T value(String key, T fallback, java.util.function.Supplier<T> body) { return body.get(); }
                }""");
        f.sources.put("t.mixin.WindowAccessor", """
                package t.mixin;
                import org.spongepowered.asm.mixin.Mixin;
                import org.spongepowered.asm.mixin.gen.Invoker;
                @Mixin(targets = "com.mojang.blaze3d.platform.Window")
                public interface WindowAccessor {
                    @Invoker("setMode")
                    void ostrel$setMode();
                }""");
        return f;
    }

    /** The hook classes the configuration lists (simple names in t.mixin). */
    public final List<String> hooks = new ArrayList<>(List.of("TickMixin", "WindowAccessor"));

    private String modJson() {
        StringBuilder jars = new StringBuilder();
        for (String file : nested.keySet()) {
            jars.append(jars.length() == 0 ? "" : ", ").append("{\"file\": \"META-INF/jars/").append(file).append("\"}");
        }
        return """
                {"schemaVersion": 1, "id": "fixture", "version": "1.0.0", "environment": "client",
                 "entrypoints": {"client": ["%s"], "preLaunch": ["%s"]},
                 "mixins": [{"config": "fixture.mixins.json", "environment": "client"}], "jars": [%s]}
                """.formatted(client, preLaunch, jars);
    }

    /** The name of the one class a nested jar of this file name holds. */
    public static String nestedClass(String file) {
        return "lib." + file.replaceAll("\\.jar$", "").replaceAll("[^A-Za-z0-9]", "_") + ".Thing";
    }

    private String configJson() {
        StringBuilder list = new StringBuilder();
        for (String h : hooks) {
            list.append(list.length() == 0 ? "" : ", ").append('"').append(h).append('"');
        }
        return """
                {"required": %s,%s "package": "t.mixin", "plugin": "t.mixin.Plugin", "compatibilityLevel": "JAVA_17",
                 "client": [%s], "injectors": {"defaultRequire": 0}}
                """.formatted(required, minVersion == null ? "" : " \"minVersion\": \"" + minVersion + "\",", list);
    }

    /** Compiles the sources and writes the jar. */
    public Path build(Path dir) throws IOException {
        Path src = Files.createDirectories(dir.resolve("src"));
        Path classes = Files.createDirectories(dir.resolve("classes"));
        Path extraClasses = Files.createDirectories(dir.resolve("extra-classes"));
        Path declaredClasses = Files.createDirectories(dir.resolve("declared-classes"));
        List<String> args = new ArrayList<>(List.of("--release", "17", "-nowarn", "-proc:none", "-cp",
                TestConfig.outDir().resolve("compileonly.jar") + java.io.File.pathSeparator + extraClasses
                        + java.io.File.pathSeparator + declaredClasses,
                "-d", classes.toString()));
        if (!extra.isEmpty()) {
            compile(src.resolve("extra"), extra, List.of("--release", "17", "-d", extraClasses.toString()));
        }
        if (!declared.isEmpty()) {
            compile(src.resolve("declared"), declared, List.of("--release", "17", "-d", declaredClasses.toString()));
        }
        compile(src.resolve("main"), sources, args);
        Map<String, byte[]> nestedJars = new LinkedHashMap<>();
        for (Map.Entry<String, String> n : nested.entrySet()) {
            String cls = nestedClass(n.getKey());
            Path libClasses = Files.createDirectories(dir.resolve("nested-classes").resolve(n.getKey()));
            String pkg = cls.substring(0, cls.lastIndexOf('.'));
            compile(src.resolve("nested").resolve(n.getKey()), Map.of(cls, "package " + pkg + "; public class Thing {}"),
                    List.of("--release", "17", "-d", libClasses.toString()));
            java.io.ByteArrayOutputStream bytes = new java.io.ByteArrayOutputStream();
            try (ZipOutputStream lib = new ZipOutputStream(bytes)) {
                if (n.getValue() != null) {
                    put(lib, "fabric.mod.json", n.getValue().getBytes(StandardCharsets.UTF_8));
                }
                put(lib, cls.replace('.', '/') + ".class", Files.readAllBytes(libClasses.resolve(cls.replace('.', '/') + ".class")));
            }
            nestedJars.put(n.getKey(), bytes.toByteArray());
        }
        Path jar = dir.resolve("fixture.jar");
        try (ZipOutputStream zip = new ZipOutputStream(Files.newOutputStream(jar))) {
            for (Map.Entry<String, byte[]> n : nestedJars.entrySet()) {
                put(zip, "META-INF/jars/" + n.getKey(), n.getValue());
            }
            put(zip, "fabric.mod.json", modJson().getBytes(StandardCharsets.UTF_8));
            put(zip, "fixture.mixins.json", configJson().getBytes(StandardCharsets.UTF_8));
            for (Map.Entry<String, String> e : files.entrySet()) {
                put(zip, e.getKey(), e.getValue().getBytes(StandardCharsets.UTF_8));
            }
            List<Path> all;
            try (Stream<Path> s = Files.walk(classes)) {
                all = s.filter(Files::isRegularFile).sorted().toList();
            }
            for (Path p : all) {
                put(zip, classes.relativize(p).toString().replace('\\', '/'), Files.readAllBytes(p));
            }
        }
        return jar;
    }

    /**
     * The declarations a built fixture is checked against: the compile-only declarations and the
     * "declared" sources, as one jar beside the fixture's.
     */
    public Path declarations(Path dir) throws IOException {
        Path jar = dir.resolve("declarations.jar");
        Path declaredClasses = dir.resolve("declared-classes");
        try (ZipOutputStream zip = new ZipOutputStream(Files.newOutputStream(jar));
                java.util.zip.ZipFile base = new java.util.zip.ZipFile(TestConfig.outDir().resolve("compileonly.jar").toFile())) {
            for (java.util.Enumeration<? extends ZipEntry> e = base.entries(); e.hasMoreElements();) {
                ZipEntry entry = e.nextElement();
                if (!entry.isDirectory()) {
                    try (java.io.InputStream in = base.getInputStream(entry)) {
                        put(zip, entry.getName(), in.readAllBytes());
                    }
                }
            }
            if (Files.isDirectory(declaredClasses)) {
                List<Path> all;
                try (Stream<Path> s = Files.walk(declaredClasses)) {
                    all = s.filter(Files::isRegularFile).sorted().toList();
                }
                for (Path p : all) {
                    put(zip, declaredClasses.relativize(p).toString().replace('\\', '/'), Files.readAllBytes(p));
                }
            }
        }
        return jar;
    }

    private static void compile(Path src, Map<String, String> units, List<String> options) throws IOException {
        List<String> args = new ArrayList<>(options);
        for (Map.Entry<String, String> e : units.entrySet()) {
            Path file = src.resolve(e.getKey().replace('.', '/') + ".java");
            Files.createDirectories(file.getParent());
            Files.writeString(file, e.getValue());
            args.add(file.toString());
        }
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        OutputStream err = new java.io.ByteArrayOutputStream();
        int rc = javac.run(null, null, err, args.toArray(new String[0]));
        if (rc != 0) {
            throw new IOException("fixture does not compile: " + err);
        }
    }

    private static void put(ZipOutputStream zip, String name, byte[] bytes) throws IOException {
        zip.putNextEntry(new ZipEntry(name));
        zip.write(bytes);
        zip.closeEntry();
    }
}

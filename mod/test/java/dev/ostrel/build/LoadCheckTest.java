package dev.ostrel.build;

import static org.junit.jupiter.api.Assertions.assertEquals;

import dev.ostrel.loadcheck.LoadCheck;
import dev.ostrel.testing.ModJarFixture;
import dev.ostrel.testing.TestConfig;
import java.nio.file.Path;
import java.util.List;
import java.util.Set;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class LoadCheckTest {
    @TempDir
    Path dir;

    private static Set<String> surface() throws Exception {
        return LoadCheck.surface(TestConfig.outDir().resolve("compileonly.jar"));
    }

    @Test
    void theBuiltJarAndTheValidFixturePass() throws Exception {
        assertEquals(List.of(), LoadCheck.check(TestConfig.modJar(), surface()));
        assertEquals(List.of(), LoadCheck.check(ModJarFixture.valid().build(dir), surface()));
    }

    @Test
    void aNestedJarThatIsAModOfItsOwnPasses() throws Exception {
        ModJarFixture f = ModJarFixture.valid();
        f.nested.put("lib-1.0.jar", "{\"schemaVersion\": 1, \"id\": \"lib\", \"version\": \"1.0\", \"name\": \"Lib\"}");
        assertEquals(List.of(), LoadCheck.check(f.build(dir), surface()));
    }

    /** A plugin whose constructor runs the given statement. */
    private static String pluginMaking(String statement) {
        return """
                package t.mixin;
                import java.util.List;
                import java.util.Set;
                import org.objectweb.asm.tree.ClassNode;
                import org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin;
                import org.spongepowered.asm.mixin.extensibility.IMixinInfo;
                public class Plugin implements IMixinConfigPlugin {
                    public Plugin() { %s }
                    public void onLoad(String p) {}
                    public String getRefMapperConfig() { return null; }
                    public boolean shouldApplyMixin(String target, String mixin) { return true; }
                    public void acceptTargets(Set<String> mine, Set<String> others) {}
                    public List<String> getMixins() { return null; }
                    public void preApply(String t, ClassNode n, String m, IMixinInfo i) {}
                    public void postApply(String t, ClassNode n, String m, IMixinInfo i) {}
                }""".formatted(statement);
    }

    private static Arguments broken(String name, Consumer<ModJarFixture> breakIt, String sentence) {
        return Arguments.of(name, breakIt, sentence);
    }

    static Stream<Arguments> brokenJars() {
        return Stream.of(
                broken("client entry point without its interface",
                        f -> f.sources.put("t.Client", "package t; public class Client { public void onInitializeClient() {} }"),
                        "the client entry point t.Client does not implement net.fabricmc.api.ClientModInitializer"),
                broken("preLaunch entry point with the client's interface",
                        f -> f.preLaunch = "t.Client",
                        "the preLaunch entry point t.Client does not implement "
                                + "net.fabricmc.loader.api.entrypoint.PreLaunchEntrypoint"),
                broken("entry point missing from the jar", f -> f.client = "t.Gone",
                        "the client entry point t.Gone is not in the jar"),
                broken("plugin that is not a config plugin",
                        f -> f.sources.put("t.mixin.Plugin", "package t.mixin; public class Plugin {}"),
                        "the plugin t.mixin.Plugin of fixture.mixins.json does not implement "
                                + "org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin"),
                broken("listed class without the hook annotation",
                        f -> f.sources.put("t.mixin.TickMixin", """
                                package t.mixin;
                                public abstract class TickMixin { private void ostrel$tick() {} }"""),
                        "the hook class t.mixin.TickMixin does not carry @org.spongepowered.asm.mixin.Mixin"),
                broken("hook annotation naming no target",
                        f -> f.sources.put("t.mixin.TickMixin", """
                                package t.mixin;
                                @org.spongepowered.asm.mixin.Mixin
                                public abstract class TickMixin { private void ostrel$tick() {} }"""),
                        "the hook class t.mixin.TickMixin names no target class"),
                broken("injector naming no target method",
                        f -> f.sources.put("t.mixin.TickMixin", """
                                package t.mixin;
                                import org.spongepowered.asm.mixin.injection.*;
                                @org.spongepowered.asm.mixin.Mixin(targets = "net.minecraft.client.Minecraft")
                                public abstract class TickMixin {
                                    @Inject(at = @At("HEAD"))
                                    private void ostrel$tick(org.spongepowered.asm.mixin.injection.callback.CallbackInfo ci) {}
                                }"""),
                        "the hook method t.mixin.TickMixin.ostrel$tick names no target method"),
                broken("hook method without the prefix",
                        f -> f.sources.put("t.mixin.TickMixin", """
                                package t.mixin;
                                import org.spongepowered.asm.mixin.injection.*;
                                @org.spongepowered.asm.mixin.Mixin(targets = "net.minecraft.client.Minecraft")
                                public abstract class TickMixin {
                                    @Inject(method = "tick", at = @At("HEAD"))
                                    private void onTick(org.spongepowered.asm.mixin.injection.callback.CallbackInfo ci) {}
                                }"""),
                        "the hook method t.mixin.TickMixin.onTick lacks the ostrel$ prefix"),
                broken("invoker written as a class",
                        f -> f.sources.put("t.mixin.WindowAccessor", """
                                package t.mixin;
                                @org.spongepowered.asm.mixin.Mixin(targets = "com.mojang.blaze3d.platform.Window")
                                public abstract class WindowAccessor {
                                    @org.spongepowered.asm.mixin.gen.Invoker("setMode")
                                    abstract void ostrel$setMode();
                                }"""),
                        "the accessor or invoker t.mixin.WindowAccessor is not an interface"),
                broken("configuration listing a class the jar lacks", f -> f.hooks.add("GoneMixin"),
                        "fixture.mixins.json lists t.mixin.GoneMixin, which the jar lacks"),
                broken("configuration without minVersion", f -> f.minVersion = null,
                        "the hook configuration fixture.mixins.json has no minVersion"),
                broken("nested jar without its own metadata", f -> f.nested.put("lib-1.0.jar", null),
                        "the nested jar META-INF/jars/lib-1.0.jar carries no fabric.mod.json, so the loader skips it"),
                broken("nested jar whose metadata has no id",
                        f -> f.nested.put("lib-1.0.jar", "{\"schemaVersion\": 1, \"version\": \"1.0\"}"),
                        "the nested jar META-INF/jars/lib-1.0.jar has a fabric.mod.json without schemaVersion 1, id and version"),
                broken("plugin that loads a game class",
                        f -> f.sources.put("t.mixin.Plugin", pluginMaking("System.out.println(net.minecraft.client.Options.class);")),
                        "the plugin t.mixin.Plugin of fixture.mixins.json reaches net.minecraft.client.Options "
                                + "before any hook applies"),
                broken("plugin that reaches the event API through a class of its own",
                        f -> {
                            f.sources.put("t.mixin.Plugin", pluginMaking("t.Events.hook();"));
                            f.sources.put("t.Events", """
                                    package t;
                                    public class Events {
                                        public static void hook() {
                                            System.out.println(net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents.class);
                                        }
                                    }""");
                        },
                        "the plugin t.mixin.Plugin of fixture.mixins.json reaches "
                                + "net.fabricmc.fabric.api.client.event.lifecycle.v1.ClientTickEvents through t.Events "
                                + "before any hook applies"),
                broken("class linking against the loader's internals",
                        f -> {
                            f.extra.put("net.fabricmc.loader.impl.FabricLoaderImpl",
                                    "package net.fabricmc.loader.impl; public class FabricLoaderImpl { public static Object INSTANCE; }");
                            f.sources.put("t.Client", """
                                    package t;
                                    public class Client implements net.fabricmc.api.ClientModInitializer {
                                        public void onInitializeClient() {
                                            System.out.println(net.fabricmc.loader.impl.FabricLoaderImpl.INSTANCE);
                                        }
                                    }""");
                        },
                        "the class t.Client refers to net.fabricmc.loader.impl.FabricLoaderImpl, "
                                + "which is outside the declared public surface"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("brokenJars")
    void aBrokenJarFailsWithItsSentence(String name, Consumer<ModJarFixture> breakIt, String sentence)
            throws Exception {
        ModJarFixture f = ModJarFixture.valid();
        breakIt.accept(f);
        assertEquals(List.of(sentence), LoadCheck.check(f.build(dir), surface()));
    }
}

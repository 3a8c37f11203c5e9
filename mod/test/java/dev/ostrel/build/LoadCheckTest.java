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

    /** Builds the fixture and checks it against the declarations and the fixture's own declared classes. */
    private List<String> check(ModJarFixture f) throws Exception {
        Path jar = f.build(dir);
        return LoadCheck.check(jar, LoadCheck.declarations(f.declarations(dir)));
    }

    @Test
    void theBuiltJarAndTheValidFixturePass() throws Exception {
        assertEquals(List.of(), LoadCheck.check(TestConfig.modJar(),
                LoadCheck.declarations(TestConfig.outDir().resolve("compileonly.jar"))));
        assertEquals(List.of(), LoadCheck.check(TestConfig.modJar(), surface()));
        assertEquals(List.of(), check(ModJarFixture.valid()));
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
                                    private void ostrel$tick(org.spongepowered.asm.mixin.injection.callback.CallbackInfo ci) {
                                        dev.ostrel.client.hook.HookGuard.run("TickMixin.tick", () -> {});
                                    }
                                }"""),
                        "the hook method t.mixin.TickMixin.ostrel$tick names no target method"),
                broken("hook method without the prefix",
                        f -> f.sources.put("t.mixin.TickMixin", """
                                package t.mixin;
                                import org.spongepowered.asm.mixin.injection.*;
                                @org.spongepowered.asm.mixin.Mixin(targets = "net.minecraft.client.Minecraft")
                                public abstract class TickMixin {
                                    @Inject(method = "tick", at = @At("HEAD"))
                                    private void onTick(org.spongepowered.asm.mixin.injection.callback.CallbackInfo ci) {
                                        dev.ostrel.client.hook.HookGuard.run("TickMixin.onTick", () -> {});
                                    }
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
        assertEquals(List.of(sentence), check(f));
    }

    /**
     * A declared game class whose "render" is overloaded (as a renderer's state factory is), and a hook on
     * it: each case writes the hook's selectors; the hook system would bind a bare overloaded name to the
     * first method of that name.
     */
    private static ModJarFixture overloaded(String method, String atTarget) {
        ModJarFixture f = ModJarFixture.valid();
        f.declared.put("net.minecraft.client.Fixture", """
                package net.minecraft.client;
                public abstract class Fixture {
                    public abstract Object render();
                    public Object render(int light, float partialTick) { return render(); }
                    public void tick() {}
                }""");
        String at = atTarget == null ? "@At(\"HEAD\")" : "@At(value = \"INVOKE\", target = \"" + atTarget + "\")";
        f.sources.put("t.mixin.RenderMixin", """
                package t.mixin;
                import org.spongepowered.asm.mixin.Mixin;
                import org.spongepowered.asm.mixin.injection.At;
                import org.spongepowered.asm.mixin.injection.Inject;
                import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
                @Mixin(targets = "net.minecraft.client.Fixture")
                public abstract class RenderMixin {
                    @Inject(method = "%s", at = %s)
                    private void ostrel$render(CallbackInfo ci) {
                        dev.ostrel.client.hook.HookGuard.run("RenderMixin.render", () -> {});
                    }
                }""".formatted(method, at));
        f.hooks.add("RenderMixin");
        return f;
    }

    static Stream<Arguments> selectors() {
        String fixture = "Lnet/minecraft/client/Fixture;";
        return Stream.of(
                Arguments.of("overloaded target method with its descriptor", "render(IF)Ljava/lang/Object;", null, null),
                Arguments.of("name declared once, bare", "tick", null, null),
                Arguments.of("name the declarations do not give, bare", "frame", null, null),
                Arguments.of("overloaded call with its descriptor", "render(IF)Ljava/lang/Object;",
                        fixture + "render()Ljava/lang/Object;", null),
                Arguments.of("overloaded target method, bare", "render", null,
                        "the hook method t.mixin.RenderMixin.ostrel$render selects net.minecraft.client.Fixture.render "
                                + "without a descriptor, and the declarations give net.minecraft.client.Fixture 2 "
                                + "methods of that name [()Ljava/lang/Object;, (IF)Ljava/lang/Object;]"),
                Arguments.of("target method with a descriptor the class does not declare", "render(I)Ljava/lang/Object;",
                        null, "the hook method t.mixin.RenderMixin.ostrel$render selects "
                                + "net.minecraft.client.Fixture.render(I)Ljava/lang/Object;, which the declarations do "
                                + "not declare (they give [()Ljava/lang/Object;, (IF)Ljava/lang/Object;])"),
                Arguments.of("overloaded call, bare", "tick", fixture + "render",
                        "the hook method t.mixin.RenderMixin.ostrel$render points at net.minecraft.client.Fixture.render "
                                + "without a descriptor, and the declarations give net.minecraft.client.Fixture 2 "
                                + "methods of that name [()Ljava/lang/Object;, (IF)Ljava/lang/Object;]"),
                Arguments.of("call with a descriptor the owner does not declare", "tick",
                        fixture + "render(F)Ljava/lang/Object;",
                        "the hook method t.mixin.RenderMixin.ostrel$render points at "
                                + "net.minecraft.client.Fixture.render(F)Ljava/lang/Object;, which the declarations do "
                                + "not declare (they give [()Ljava/lang/Object;, (IF)Ljava/lang/Object;])"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("selectors")
    void aSelectorOnAnOverloadedNameCarriesADeclaredDescriptor(String name, String method, String atTarget,
            String sentence) throws Exception {
        assertEquals(sentence == null ? List.of() : List.of(sentence), check(overloaded(method, atTarget)));
    }

    /** A second hook class on the game's tick whose injection's body is the given statement. */
    private static Consumer<ModJarFixture> secondHook(String methods) {
        return f -> {
            f.sources.put("t.mixin.OtherMixin", """
                    package t.mixin;
                    import dev.ostrel.client.hook.HookGuard;
                    import org.spongepowered.asm.mixin.Mixin;
                    import org.spongepowered.asm.mixin.injection.At;
                    import org.spongepowered.asm.mixin.injection.Inject;
                    import org.spongepowered.asm.mixin.injection.callback.CallbackInfo;
                    import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;
                    @Mixin(targets = "net.minecraft.client.Minecraft")
                    public abstract class OtherMixin {
                    %s
                    }""".formatted(methods));
            f.hooks.add("OtherMixin");
        };
    }

    static Stream<Arguments> guardKeys() {
        String inject = "@Inject(method = \"tick\", at = @At(\"HEAD\"))\n";
        return Stream.of(
                Arguments.of("its own key", secondHook(inject
                        + "private void ostrel$tick(CallbackInfo ci) { HookGuard.run(\"OtherMixin.tick\", () -> {}); }"),
                        List.of()),
                Arguments.of("a value hook whose fallback is a string",
                        secondHook("@org.spongepowered.asm.mixin.injection.ModifyArg(method = \"tick\", at = @At(value = "
                                + "\"INVOKE\", target = \"Ljava/io/PrintStream;println(Ljava/lang/String;)V\"))\n"
                                + "private String ostrel$line(String s) { return HookGuard.value(\"OtherMixin.line\", "
                                + "\"fallback\", () -> s + \"!\"); }"),
                        List.of()),
                Arguments.of("a line copied from the other hook class", secondHook(inject
                        + "private void ostrel$tick(CallbackInfo ci) { HookGuard.run(\"TickMixin.tick\", () -> {}); }"),
                        List.of("the hook method t.mixin.OtherMixin.ostrel$tick calls the guard's run under the key "
                                + "\"TickMixin.tick\", not \"OtherMixin.tick\"")),
                Arguments.of("a line copied from a sibling injection", secondHook(inject
                        + "private void ostrel$start(CallbackInfo ci) { HookGuard.run(\"OtherMixin.start\", () -> {}); }\n"
                        + inject
                        + "private void ostrel$end(CallbackInfo ci) { HookGuard.run(\"OtherMixin.start\", () -> {}); }"),
                        List.of("the hook method t.mixin.OtherMixin.ostrel$end calls the guard's run under the key "
                                + "\"OtherMixin.start\", not \"OtherMixin.end\"")),
                Arguments.of("two injections of one name", secondHook(inject
                        + "private void ostrel$tick(CallbackInfo ci) { HookGuard.run(\"OtherMixin.tick\", () -> {}); }\n"
                        + inject
                        + "private void ostrel$tick(CallbackInfoReturnable<Object> ci) { HookGuard.run(\"OtherMixin.tick\", () -> {}); }"),
                        List.of("the hook methods t.mixin.OtherMixin.ostrel$tick(Lorg/spongepowered/asm/mixin/injection/"
                                + "callback/CallbackInfo;)V and t.mixin.OtherMixin.ostrel$tick(Lorg/spongepowered/asm/"
                                + "mixin/injection/callback/CallbackInfoReturnable;)V share the guard key \"OtherMixin.tick\"")),
                Arguments.of("a key made at run time", secondHook(inject
                        + "private void ostrel$tick(CallbackInfo ci) { HookGuard.run(getClass().getSimpleName() + \".tick\", () -> {}); }"),
                        List.of("the hook method t.mixin.OtherMixin.ostrel$tick calls the guard's run with a key that is "
                                + "not a constant")),
                Arguments.of("an injection outside the guard", secondHook(inject
                        + "private void ostrel$tick(CallbackInfo ci) { System.out.println(\"tick\"); }"),
                        List.of("the hook method t.mixin.OtherMixin.ostrel$tick does not call through "
                                + "dev.ostrel.client.hook.HookGuard")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("guardKeys")
    void eachInjectionCallsTheGuardUnderItsOwnKey(String name, Consumer<ModJarFixture> hook, List<String> sentences)
            throws Exception {
        ModJarFixture f = ModJarFixture.valid();
        hook.accept(f);
        assertEquals(sentences, check(f));
    }
}

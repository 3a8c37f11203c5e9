package dev.ostrel.standin;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.standin.loader.GameControl;
import dev.ostrel.standin.loader.LaunchOptions;
import dev.ostrel.standin.loader.StandinLoader;
import dev.ostrel.testing.ModJarFixture;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.Consumer;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The stand-in loader refuses the entry points and hook classes the real loader and hook system refuse. */
class StandinRefusalTest {
    @TempDir
    Path game;

    private GameControl launch(ModJarFixture f) throws Exception {
        Path mods = Files.createDirectories(game.resolve("mods"));
        Files.copy(f.build(Files.createDirectories(game.resolve("fixture"))), mods.resolve("fixture.jar"));
        return StandinLoader.launch(LaunchOptions.forTest(game));
    }

    /** A plugin whose constructor, onLoad and shouldApplyMixin run the given statements. */
    private static Consumer<ModJarFixture> plugin(String constructor, String onLoad, String shouldApply) {
        return f -> f.sources.put("t.mixin.Plugin", """
                package t.mixin;
                import java.util.List;
                import java.util.Set;
                import org.objectweb.asm.tree.ClassNode;
                import org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin;
                import org.spongepowered.asm.mixin.extensibility.IMixinInfo;
                public class Plugin implements IMixinConfigPlugin {
                    public Plugin() { %s }
                    public void onLoad(String p) { %s }
                    public String getRefMapperConfig() { return null; }
                    public boolean shouldApplyMixin(String target, String mixin) { %s return true; }
                    public void acceptTargets(Set<String> mine, Set<String> others) {}
                    public List<String> getMixins() { return null; }
                    public void preApply(String t, ClassNode n, String m, IMixinInfo i) {}
                    public void postApply(String t, ClassNode n, String m, IMixinInfo i) {}
                }""".formatted(constructor, onLoad, shouldApply));
    }

    static Stream<Arguments> refused() {
        Consumer<ModJarFixture> plainHook = f -> f.sources.put("t.mixin.TickMixin",
                "package t.mixin; public abstract class TickMixin {}");
        return Stream.of(
                Arguments.of("client entry point without its interface", (Consumer<ModJarFixture>) f -> f.sources.put(
                        "t.Client", "package t; public class Client { public void onInitializeClient() {} }"),
                        "does not implement net.fabricmc.api.ClientModInitializer"),
                Arguments.of("preLaunch entry point without its interface", (Consumer<ModJarFixture>) f -> f.sources.put(
                        "t.PreLaunch", "package t; public class PreLaunch { public void onPreLaunch() {} }"),
                        "does not implement net.fabricmc.loader.api.entrypoint.PreLaunchEntrypoint"),
                Arguments.of("plugin that is not a config plugin", (Consumer<ModJarFixture>) f -> f.sources.put(
                        "t.mixin.Plugin", "package t.mixin; public class Plugin {}"),
                        "does not implement org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin"),
                Arguments.of("required configuration listing a plain class", plainHook.andThen(f -> f.required = true),
                        "t.mixin.TickMixin of fixture.mixins.json is not a hook class (no @Mixin)"),
                Arguments.of("plugin that loads a game class", (Consumer<ModJarFixture>) f -> f.sources.put(
                        "t.mixin.Plugin", """
                                package t.mixin;
                                import java.util.List;
                                import java.util.Set;
                                import org.objectweb.asm.tree.ClassNode;
                                import org.spongepowered.asm.mixin.extensibility.IMixinConfigPlugin;
                                import org.spongepowered.asm.mixin.extensibility.IMixinInfo;
                                public class Plugin implements IMixinConfigPlugin {
                                    public Plugin() { System.out.println(net.minecraft.client.Options.class.getName()); }
                                    public void onLoad(String p) {}
                                    public String getRefMapperConfig() { return null; }
                                    public boolean shouldApplyMixin(String target, String mixin) { return true; }
                                    public void acceptTargets(Set<String> mine, Set<String> others) {}
                                    public List<String> getMixins() { return null; }
                                    public void preApply(String t, ClassNode n, String m, IMixinInfo i) {}
                                    public void postApply(String t, ClassNode n, String m, IMixinInfo i) {}
                                }"""),
                        "the plugin t.mixin.Plugin of fixture.mixins.json loaded net.minecraft.client.Options "
                                + "before any hook could apply"),
                Arguments.of("plugin that loads a game class from onLoad",
                        plugin("", "System.out.println(net.minecraft.client.Options.class.getName());", ""),
                        "the plugin t.mixin.Plugin of fixture.mixins.json loaded net.minecraft.client.Options "
                                + "before any hook could apply"),
                Arguments.of("plugin that loads a game class when asked whether a hook applies",
                        plugin("", "", "System.out.println(net.minecraft.client.Options.class.getName());"),
                        "the plugin t.mixin.Plugin of fixture.mixins.json loaded net.minecraft.client.Options while "
                                + "asked whether t.mixin.TickMixin applies, before any hook could apply"),
                Arguments.of("plugin that fails when asked whether a hook applies",
                        plugin("", "", "if (mixin.endsWith(\"WindowAccessor\")) throw new IllegalStateException(\"no\");"),
                        "the plugin t.mixin.Plugin of fixture.mixins.json failed while asked about "
                                + "t.mixin.WindowAccessor: java.lang.IllegalStateException: no"),
                Arguments.of("required configuration listing a missing class",
                        (Consumer<ModJarFixture>) f -> {
                            f.required = true;
                            f.hooks.add("GoneMixin");
                        },
                        "t.mixin.GoneMixin of fixture.mixins.json is missing"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refused")
    void refusesToStart(String name, Consumer<ModJarFixture> breakIt, String reason) {
        ModJarFixture f = ModJarFixture.valid();
        breakIt.accept(f);
        StandinLoader.LaunchException e = assertThrows(StandinLoader.LaunchException.class, () -> launch(f));
        assertTrue(e.getMessage().contains(reason), e.getMessage());
    }

    /**
     * The hook system asks the plugins while it prepares the configurations, before the game's first
     * class and before the pre-launch entry points: the plugin and the entry point note their turn.
     */
    @Test
    void thePluginIsAskedBeforeThePreLaunchEntryPointRuns() throws Exception {
        String note = "System.setProperty(\"fixture.order\", System.getProperty(\"fixture.order\", \"\") + ";
        ModJarFixture f = ModJarFixture.valid();
        plugin("", "", note + "\"ask \" + mixin + \" on \" + target + \";\");").accept(f);
        f.sources.put("t.PreLaunch", """
                package t;
                public class PreLaunch implements net.fabricmc.loader.api.entrypoint.PreLaunchEntrypoint {
                    public void onPreLaunch() { %s"preLaunch;"); }
                }""".formatted(note));
        System.clearProperty("fixture.order");
        try {
            launch(f);
            assertEquals("ask t.mixin.TickMixin on net.minecraft.client.Minecraft;"
                    + "ask t.mixin.WindowAccessor on com.mojang.blaze3d.platform.Window;preLaunch;",
                    System.getProperty("fixture.order"));
        } finally {
            System.clearProperty("fixture.order");
        }
    }

    @Test
    void aNestedJarWithoutItsOwnMetadataIsSkipped() throws Exception {
        ModJarFixture f = ModJarFixture.valid();
        f.nested.put("bare-1.0.jar", null);
        f.nested.put("meta-1.0.jar", "{\"schemaVersion\": 1, \"id\": \"meta\", \"version\": \"1.0\", \"name\": \"Meta\"}");
        GameControl g = launch(f);
        assertTrue(g.canLoad(ModJarFixture.nestedClass("meta-1.0.jar")));
        assertFalse(g.canLoad(ModJarFixture.nestedClass("bare-1.0.jar")), "the loader skips a nested jar that is no mod");
        assertTrue(String.join("\n", g.log()).contains("Loading 2 mods: fixture 1.0.0, meta 1.0"), String.join("\n", g.log()));
    }

    @Test
    void aConfigurationThatIsNotRequiredDropsABrokenHookAlone() throws Exception {
        ModJarFixture f = ModJarFixture.valid();
        f.sources.put("t.mixin.TickMixin", "package t.mixin; public abstract class TickMixin {}");
        GameControl g = launch(f);
        String log = String.join("\n", g.log());
        assertTrue(log.contains("Dropped hook t.mixin.TickMixin of fixture.mixins.json: is not a hook class (no @Mixin)"),
                log);
        assertTrue(log.contains("Woven 1 hooks"), log);
    }
}

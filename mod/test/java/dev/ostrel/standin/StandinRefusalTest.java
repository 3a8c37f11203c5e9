package dev.ostrel.standin;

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

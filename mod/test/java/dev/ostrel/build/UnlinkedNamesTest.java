package dev.ostrel.build;

import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.testing.TestConfig;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Names the mod's own classes must not link: the event API's and the game's names before 26.1, which no
 * versioned 26.x source shows (a class naming them fails to load, or its registration fails, on a game that
 * names them otherwise), and the after-init listener's interface, which the binding reads off its event's
 * field so that a renamed interface still reaches the listener. Each is looked for as it stands in a class
 * file's constant pool.
 */
class UnlinkedNamesTest {
    private static Map<String, byte[]> modClasses() throws IOException {
        Map<String, byte[]> classes = new LinkedHashMap<>();
        try (ZipFile jar = new ZipFile(TestConfig.modJar().toFile())) {
            Enumeration<? extends ZipEntry> entries = jar.entries();
            while (entries.hasMoreElements()) {
                ZipEntry e = entries.nextElement();
                if (e.getName().startsWith("dev/ostrel/") && e.getName().endsWith(".class")) {
                    try (InputStream in = jar.getInputStream(e)) {
                        classes.put(e.getName(), in.readAllBytes());
                    }
                }
            }
        }
        return classes;
    }

    private static boolean contains(byte[] haystack, byte[] needle) {
        outer:
        for (int i = 0; i + needle.length <= haystack.length; i++) {
            for (int j = 0; j < needle.length; j++) {
                if (haystack[i + j] != needle[j]) {
                    continue outer;
                }
            }
            return true;
        }
        return false;
    }

    private static List<String> naming(String name) throws IOException {
        byte[] needle = name.getBytes(StandardCharsets.UTF_8);
        List<String> found = new ArrayList<>();
        modClasses().forEach((entry, bytes) -> {
            if (contains(bytes, needle)) {
                found.add(entry);
            }
        });
        return found;
    }

    @ParameterizedTest
    @ValueSource(strings = {
        // the after-init screen event's listener interface, and its method's shape as a lambda links it:
        // both are read off the event's field
        "net/fabricmc/fabric/api/client/screen/v1/ScreenEvents$AfterInit",
        "(Lnet/minecraft/client/Minecraft;Lnet/minecraft/client/gui/screens/Screen;II)V",
        // the level render event after the entities (before 26.1), its listener method, and the game's custom
        // geometry callback (the binding answers whatever type the collector's submission takes)
        "AFTER_ENTITIES",
        "afterEntities",
        "net/minecraft/client/renderer/SubmitNodeCollector$CustomGeometryRenderer",
        // the baked quad's package before 26.1 (26.x: client.resources.model.geometry): a handler taking it
        // would not match the quad writer's method
        "net/minecraft/client/renderer/block/model/BakedQuad",
        // the container click's kind before 26.1 (26.x: ContainerInput)
        "net/minecraft/world/inventory/ClickType",
    })
    void theModsClassesDoNotLinkTheName(String name) throws IOException {
        List<String> found = naming(name);
        assertTrue(found.isEmpty(), name + " is linked by " + found);
    }

    @Test
    void theScanSeesTheModsClassesAndTheEventFieldTheyDoName() throws IOException {
        assertFalse(modClasses().isEmpty(), "no classes of the mod in " + TestConfig.modJar());
        // The event class and its field are linked by name, so the scan finds them where they are.
        assertTrue(naming("net/fabricmc/fabric/api/client/screen/v1/ScreenEvents").contains(
                "dev/ostrel/client/fabric/FabricScreens.class"));
        assertTrue(naming("AFTER_INIT").contains("dev/ostrel/client/fabric/FabricScreens.class"));
        // The level frame is heard on the 26.x event that collects the frame's submits, through its listener.
        assertTrue(naming("COLLECT_SUBMITS").contains("dev/ostrel/client/fabric/FabricRenderSubmission.class"));
        assertTrue(naming("net/fabricmc/fabric/api/client/rendering/v1/level/LevelRenderEvents$CollectSubmits")
                .contains("dev/ostrel/client/fabric/FabricRenderSubmission.class"));
        // The quad writer's hook takes the quad of its 26.x package.
        assertTrue(naming("net/minecraft/client/resources/model/geometry/BakedQuad")
                .contains("dev/ostrel/client/mixin/compat/SodiumBakedQuadFastPathMixin.class"));
    }
}

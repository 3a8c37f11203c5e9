package dev.ostrel.client.hook;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.google.gson.JsonElement;
import com.google.gson.JsonObject;
import com.google.gson.JsonParser;
import dev.ostrel.client.platform.WindowPort;
import dev.ostrel.client.video.OstrelIdleThrottle;
import dev.ostrel.standin.game.Woven;
import dev.ostrel.standin.game.WovenTargets;
import dev.ostrel.testing.TestPlatform;
import dev.ostrel.testing.NeutralArguments;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;
import org.spongepowered.asm.mixin.injection.callback.CallbackInfoReturnable;

/**
 * Every injection of every listed hook class, called through the hook class itself as the woven code calls
 * it: an injection that is not bound on this game, or that fails, switches off that injection alone.
 */
class HookInjectionsTest {
    static List<String> hookClasses() throws Exception {
        List<String> out = new ArrayList<>();
        for (String config : List.of("ostrel.client.mixins.json", "ostrel.compat.mixins.json")) {
            JsonObject json;
            try (InputStream in = HookInjectionsTest.class.getClassLoader().getResourceAsStream(config)) {
                json = JsonParser.parseString(new String(in.readAllBytes(), StandardCharsets.UTF_8)).getAsJsonObject();
            }
            for (String key : List.of("mixins", "client")) {
                if (json.has(key)) {
                    for (JsonElement e : json.getAsJsonArray(key)) {
                        if (!Woven.hookClass(e.getAsString()).isInterface()) {
                            out.add(e.getAsString());
                        }
                    }
                }
            }
        }
        return out;
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("hookClasses")
    void eachInjectionIsSwitchedOffAloneWhenItIsUnboundOrFails(String hook) throws Exception {
        Set<String> before = HookGuard.switchedOffKeys();
        try (TestPlatform p = TestPlatform.install("Linux")) {
            // A hook class that only adds members to its target has no injection to call.
            List<Method> injections = Woven.injections(Woven.hookClass(hook));
            Set<String> seen = new HashSet<>();
            for (int round = 0; round < 2; round++) {
                for (Method m : injections) {
                    String key = hook + "." + m.getName().substring("ostrel$".length());
                    Set<String> offBefore = HookGuard.switchedOffKeys();
                    if (round == 0) {
                        assertTrue(HookGuard.on(key), key + " still runs after its siblings ran " + seen);
                    }
                    try {
                        Woven.invoke(null, m, NeutralArguments.of(m));
                    } catch (OutOfMemoryError e) {
                        throw e;
                    } catch (RuntimeException e) {
                        // the game's own call with empty arguments; the hook switched itself off first
                    }
                    Set<String> off = new HashSet<>(HookGuard.switchedOffKeys());
                    off.removeAll(offBefore);
                    assertTrue(off.isEmpty() || off.equals(Set.of(key)),
                            m.getName() + " switched off " + off + ", not only " + key);
                    seen.add(m.getName());
                }
            }
            assertFalse(p.log.stream().anyMatch(l -> l.contains("hook " + hook + " ")), "no key names a whole class: " + p.log);
        } finally {
            HookGuard.restore(before);
        }
    }

    @Test
    void noListedHookAttachesToDoNothingAndEveryLeftOutInjectionIsOutOfTheConfigurations() throws Exception {
        List<String> listed = hookClasses();
        for (String hook : listed) {
            Class<?> c = Woven.hookClass(hook);
            byte[] bytes;
            try (InputStream in = c.getClassLoader().getResourceAsStream(c.getName().replace('.', '/') + ".class")) {
                bytes = in.readAllBytes();
            }
            assertFalse(new String(bytes, StandardCharsets.ISO_8859_1).contains("unported"),
                    hook + " calls the guard's unbound form: an injection that attaches to do nothing");
        }
        for (String key : UnboundInjections.FEATURES.keySet()) {
            String hook = key.substring(0, key.indexOf('.'));
            String method = "ostrel$" + key.substring(key.indexOf('.') + 1);
            if (listed.contains(hook)) {
                assertTrue(Woven.injections(Woven.hookClass(hook)).stream().noneMatch(m -> m.getName().equals(method)),
                        key + " is named as not bound but is in the configuration");
            }
        }
    }

    @Test
    void theBackgroundFrameLimitAppliesAtReturnWhenTheStartLeavesTheLimitToTheGame() throws Exception {
        Set<String> before = HookGuard.switchedOffKeys();
        try (TestPlatform p = TestPlatform.install("Linux")) {
            p.ports.put("window", Proxy.newProxyInstance(WindowPort.class.getClassLoader(), new Class<?>[] {WindowPort.class},
                    (proxy, method, args) -> switch (method.getName()) {
                        case "framebufferWidth", "framebufferHeight" -> 1080;
                        case "focused", "iconified" -> false;
                        default -> defaultOf(method.getReturnType());
                    }));
            OstrelIdleThrottle.init();
            WovenTargets.FrameLimit tracker = new WovenTargets.FrameLimit();
            for (int frame = 0; frame < 3; frame++) {
                CallbackInfoReturnable<Integer> start = tracker.getFramerateLimitStart();
                assertFalse(start.isCancelled(), "no benchmark and no throttle to bypass: the game's limit stands");
                assertEquals(OstrelIdleThrottle.UNFOCUSED_FPS, Woven.injectReturn("FramerateThrottleMixin",
                        "ostrel$getFramerateLimitReturn", 120).getReturnValue(), "frame " + frame);
            }
            assertTrue(HookGuard.on("FramerateThrottleMixin.getFramerateLimitStart"), "the start is bound and ran");
            assertEquals(0, p.log.stream().filter(l -> l.contains("FramerateThrottleMixin.getFramerateLimitStart")).count());
        } finally {
            HookGuard.restore(before);
        }
    }

    private static Object defaultOf(Class<?> type) {
        if (type == boolean.class) {
            return false;
        }
        if (type == int.class) {
            return 0;
        }
        if (type == long.class) {
            return 0L;
        }
        if (type == double.class) {
            return 0d;
        }
        if (type == float.class) {
            return 0f;
        }
        return null;
    }
}

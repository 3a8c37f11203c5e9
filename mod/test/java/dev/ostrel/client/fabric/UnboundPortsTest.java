package dev.ostrel.client.fabric;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import dev.ostrel.client.platform.GamePlatform;
import dev.ostrel.client.platform.HudLayers;
import dev.ostrel.client.platform.Platform;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;

class UnboundPortsTest {
    /** A binding that answers the given ports with its own objects and every other one with the fallback's. */
    private static GamePlatform binding(GamePlatform fallback, Map<String, Object> own) {
        return (GamePlatform) Proxy.newProxyInstance(GamePlatform.class.getClassLoader(), new Class<?>[] {GamePlatform.class},
                (proxy, method, args) -> {
                    if (own.containsKey(method.getName())) {
                        return own.get(method.getName());
                    }
                    try {
                        return method.invoke(fallback, args);
                    } catch (InvocationTargetException e) {
                        throw e.getCause();
                    }
                });
    }

    @Test
    void thePortsNamedUnboundAreReadOffTheBindingNotKeptByHand() {
        GamePlatform detached = Platform.get();
        HudLayers hud = (id, layer) -> {};
        FabricOptions options = new FabricOptions(detached.options(), (logger, level, message, error) -> {});
        GamePlatform b = binding(detached, Map.of("hud", hud, "options", options));
        List<String> all = FabricPlatform.unboundPorts(detached, detached);
        assertTrue(all.contains("containers") && all.contains("HUD layers") && all.contains("options"), all.toString());
        List<String> expected = new ArrayList<>(all);
        expected.remove("HUD layers");
        int at = expected.indexOf("options");
        expected.remove(at);
        expected.addAll(at, options.leftToFallback());
        assertTrue(options.leftToFallback().contains("option ranges"), options.leftToFallback().toString());
        // A port bound to the game is not named, a bound port names what it still leaves to the fallback,
        // and a port the binding never answers itself (the containers) is named.
        assertEquals(expected, FabricPlatform.unboundPorts(b, detached));
    }
}

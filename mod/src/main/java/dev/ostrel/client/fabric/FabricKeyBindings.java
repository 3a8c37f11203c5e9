package dev.ostrel.client.fabric;

import com.mojang.blaze3d.platform.InputConstants;
import dev.ostrel.client.platform.KeyBindings;
import dev.ostrel.client.platform.LogPort;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.ConcurrentHashMap;
import net.fabricmc.fabric.api.client.keymapping.v1.KeyMappingHelper;
import net.minecraft.client.KeyMapping;
import net.minecraft.resources.Identifier;

/**
 * Key bindings in the game's controls screen, through the event API. A binding that cannot be made in
 * this game answers as never pressed, with one log line naming it.
 */
final class FabricKeyBindings implements KeyBindings {
    private final KeyBindings fallback;
    private final LogPort log;
    private final Map<String, KeyMapping.Category> categories = new ConcurrentHashMap<>();

    FabricKeyBindings(KeyBindings fallback, LogPort log) {
        this.fallback = fallback;
        this.log = log;
    }

    @Override
    public boolean knowsKey(String keyName) {
        try {
            InputConstants.getKey(keyName);
            return true;
        } catch (IllegalArgumentException e) {
            return false;
        } catch (LinkageError | RuntimeException e) {
            return fallback.knowsKey(keyName);
        }
    }

    @Override
    public KeyHandle register(String category, String translationKey, Optional<String> defaultKey) {
        try {
            KeyMapping.Category c = categories.computeIfAbsent(category,
                    id -> KeyMapping.Category.register(Identifier.parse(id)));
            InputConstants.Type type = InputConstants.Type.KEYSYM;
            int code = -1;
            if (defaultKey.isPresent() && knowsKey(defaultKey.get())) {
                InputConstants.Key key = InputConstants.getKey(defaultKey.get());
                type = key.getType();
                code = key.getValue();
            }
            KeyMapping mapping = KeyMappingHelper.registerKeyMapping(new KeyMapping(translationKey, type, code, c));
            return new KeyHandle() {
                @Override
                public boolean consumeClick() {
                    return mapping.consumeClick();
                }

                @Override
                public boolean isDown() {
                    return mapping.isDown();
                }
            };
        } catch (LinkageError | RuntimeException e) {
            log.log("ostrel", LogPort.Level.WARN, "Ostrel: key binding " + translationKey + " is off on this game: " + e,
                    null);
            return fallback.register(category, translationKey, defaultKey);
        }
    }
}

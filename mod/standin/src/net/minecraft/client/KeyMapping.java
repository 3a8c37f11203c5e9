package net.minecraft.client;

import com.mojang.blaze3d.platform.InputConstants;
import dev.ostrel.standin.game.StandinClient;
import net.minecraft.network.chat.Component;
import net.minecraft.resources.Identifier;

/**
 * The stand-in's key mapping: its presses and held state are the game's input for that mapping's name; it
 * is also held while the game (or a mod) sets it down, and names the key it is bound to.
 */
public class KeyMapping {
    private final String name;
    private String keyLabel = "";
    private boolean setDown;

    public KeyMapping(String name, InputConstants.Type type, int keyCode, Category category) {
        this.name = name;
    }

    public boolean consumeClick() {
        return StandinClient.consumeClick(name);
    }

    public boolean isDown() {
        return setDown || StandinClient.keyDown(name);
    }

    public record Category(Identifier id) {
        public static Category register(Identifier id) {
            return new Category(id);
        }
    }

    /** One of the game's own mappings (movement), bound to the key of that label. */
    static KeyMapping game(String name, String keyLabel) {
        KeyMapping k = new KeyMapping(name, InputConstants.Type.KEYSYM, -1, null);
        k.keyLabel = keyLabel;
        return k;
    }

    public void setDown(boolean down) {
        setDown = down;
    }

    public Component getTranslatedKeyMessage() {
        return Component.literal(keyLabel);
    }
}

package net.minecraft.client;

import com.mojang.blaze3d.platform.InputConstants;
import dev.ostrel.standin.game.StandinClient;
import net.minecraft.resources.Identifier;

/** The stand-in's key mapping: its presses and held state are the game's input for that mapping's name. */
public class KeyMapping {
    private final String name;

    public KeyMapping(String name, InputConstants.Type type, int keyCode, Category category) {
        this.name = name;
    }

    public boolean consumeClick() {
        return StandinClient.consumeClick(name);
    }

    public boolean isDown() {
        return StandinClient.keyDown(name);
    }

    public record Category(Identifier id) {
        public static Category register(Identifier id) {
            return new Category(id);
        }
    }
}

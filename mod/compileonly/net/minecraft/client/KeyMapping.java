package net.minecraft.client;

import com.mojang.blaze3d.platform.InputConstants;
import net.minecraft.network.chat.Component;
import net.minecraft.resources.Identifier;

public class KeyMapping {
    public KeyMapping(String name, InputConstants.Type type, int keyCode, Category category) {}

    public boolean consumeClick() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isDown() {
        throw new UnsupportedOperationException("compile-only");
    }

    public record Category(Identifier id) {
        public static Category register(Identifier id) {
            throw new UnsupportedOperationException("compile-only");
        }
    }

    public void setDown(boolean down) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Component getTranslatedKeyMessage() {
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.client.gui.components;

import net.minecraft.network.chat.Component;

public class Button extends AbstractWidget {
    private Button() {
        throw new UnsupportedOperationException("compile-only");
    }

    public static Builder builder(Component message, OnPress onPress) {
        throw new UnsupportedOperationException("compile-only");
    }

    @FunctionalInterface
    public interface OnPress {
        void onPress(Button button);
    }

    public static class Builder {
        private Builder() {
            throw new UnsupportedOperationException("compile-only");
        }

        public Builder bounds(int x, int y, int width, int height) {
            throw new UnsupportedOperationException("compile-only");
        }

        public Button build() {
            throw new UnsupportedOperationException("compile-only");
        }
    }
}

package net.minecraft.client.gui.components;

import net.minecraft.network.chat.Component;

/** A button: a click on it runs its press action. */
public class Button extends AbstractWidget {
    private final OnPress onPress;

    private Button(int x, int y, int width, int height, Component message, OnPress onPress) {
        super(x, y, width, height, message);
        this.onPress = onPress;
    }

    public static Builder builder(Component message, OnPress onPress) {
        return new Builder(message, onPress);
    }

    @Override
    void clicked() {
        onPress.onPress(this);
    }

    @FunctionalInterface
    public interface OnPress {
        void onPress(Button button);
    }

    public static class Builder {
        private final Component message;
        private final OnPress onPress;
        private int x;
        private int y;
        private int width = 150;
        private int height = 20;

        private Builder(Component message, OnPress onPress) {
            this.message = message;
            this.onPress = onPress;
        }

        public Builder bounds(int x, int y, int width, int height) {
            this.x = x;
            this.y = y;
            this.width = width;
            this.height = height;
            return this;
        }

        public Button build() {
            return new Button(x, y, width, height, message, onPress);
        }
    }
}

package net.minecraft.client.gui.components;

import net.minecraft.network.chat.Component;

public abstract class AbstractWidget {
    AbstractWidget() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getX() {
        throw new UnsupportedOperationException("compile-only");
    }

    public int getY() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void setY(int y) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Component getMessage() {
        throw new UnsupportedOperationException("compile-only");
    }
}

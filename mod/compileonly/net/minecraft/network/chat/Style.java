package net.minecraft.network.chat;

public final class Style {
    public ClickEvent getClickEvent() {
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.network.chat;

import net.minecraft.ChatFormatting;

public final class Style {
    public static final Style EMPTY = null;

    private Style() {}

    public Style withColor(ChatFormatting color) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Style withUnderlined(Boolean underlined) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Style withClickEvent(ClickEvent clickEvent) {
        throw new UnsupportedOperationException("compile-only");
    }

    public Style withHoverEvent(HoverEvent hoverEvent) {
        throw new UnsupportedOperationException("compile-only");
    }

    public ClickEvent getClickEvent() {
        throw new UnsupportedOperationException("compile-only");
    }
}

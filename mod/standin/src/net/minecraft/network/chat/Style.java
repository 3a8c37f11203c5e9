package net.minecraft.network.chat;

import net.minecraft.ChatFormatting;

/** The stand-in's text style: colour, underline, click and hover; each change makes a new style. */
public final class Style {
    public static final Style EMPTY = new Style(null, null, null, null);

    private final ChatFormatting color;
    private final Boolean underlined;
    private final ClickEvent clickEvent;
    private final HoverEvent hoverEvent;

    private Style() {
        this(null, null, null, null);
    }

    private Style(ChatFormatting color, Boolean underlined, ClickEvent clickEvent, HoverEvent hoverEvent) {
        this.color = color;
        this.underlined = underlined;
        this.clickEvent = clickEvent;
        this.hoverEvent = hoverEvent;
    }

    public Style withColor(ChatFormatting color) {
        return new Style(color, underlined, clickEvent, hoverEvent);
    }

    public Style withUnderlined(Boolean underlined) {
        return new Style(color, underlined, clickEvent, hoverEvent);
    }

    public Style withClickEvent(ClickEvent clickEvent) {
        return new Style(color, underlined, clickEvent, hoverEvent);
    }

    public Style withHoverEvent(HoverEvent hoverEvent) {
        return new Style(color, underlined, clickEvent, hoverEvent);
    }

    public ClickEvent getClickEvent() {
        return clickEvent;
    }
}

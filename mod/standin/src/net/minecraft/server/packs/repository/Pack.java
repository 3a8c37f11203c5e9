package net.minecraft.server.packs.repository;

import net.minecraft.network.chat.Component;

/** The stand-in's pack: its id, title, whether it is required and whether it keeps its place in the order. */
public class Pack {
    private final String id;
    private final Component title;
    private final boolean required;
    private final boolean fixedPosition;

    Pack() {
        this("", "", false, false);
    }

    Pack(String id, String title, boolean required, boolean fixedPosition) {
        this.id = id;
        this.title = Component.literal(title);
        this.required = required;
        this.fixedPosition = fixedPosition;
    }

    public String getId() {
        return id;
    }

    public Component getTitle() {
        return title;
    }

    public boolean isRequired() {
        return required;
    }

    boolean isFixedPosition() {
        return fixedPosition;
    }
}

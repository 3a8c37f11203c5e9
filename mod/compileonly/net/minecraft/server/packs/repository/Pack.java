package net.minecraft.server.packs.repository;

import net.minecraft.network.chat.Component;

public class Pack {
    Pack() {}

    public String getId() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Component getTitle() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isRequired() {
        throw new UnsupportedOperationException("compile-only");
    }
}

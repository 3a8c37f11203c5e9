package net.minecraft.client.multiplayer;

import net.minecraft.network.chat.Component;

public class ClientLevel {
    private ClientLevel() {
        throw new UnsupportedOperationException("compile-only");
    }

    public void disconnect(Component reason) {
        throw new UnsupportedOperationException("compile-only");
    }
}

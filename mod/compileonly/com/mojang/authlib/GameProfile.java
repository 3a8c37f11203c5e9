package com.mojang.authlib;

import java.util.UUID;

public final class GameProfile {
    private final UUID id;

    public GameProfile(UUID id, String name) {
        this.id = id;
    }

    public UUID id() {
        return id;
    }
}

package net.minecraft.client.multiplayer;

import com.mojang.authlib.GameProfile;

public class PlayerInfo {
    private PlayerInfo() {}

    public GameProfile getProfile() {
        throw new UnsupportedOperationException("compile-only");
    }
}

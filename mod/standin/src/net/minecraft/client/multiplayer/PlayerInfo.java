package net.minecraft.client.multiplayer;

import com.mojang.authlib.GameProfile;

/** The stand-in's tab-list entry: a profile. */
public class PlayerInfo {
    private final GameProfile profile;

    private PlayerInfo() {
        this(null);
    }

    private PlayerInfo(GameProfile profile) {
        this.profile = profile;
    }

    public GameProfile getProfile() {
        return profile;
    }
}

package net.minecraft.world.entity.player;

import com.mojang.authlib.GameProfile;
import net.minecraft.world.entity.Entity;

/** The stand-in's player: an entity with the profile the stand-in's world gave it. */
public abstract class Player extends Entity {
    private GameProfile profile;

    public GameProfile getGameProfile() {
        return profile;
    }
}

package net.minecraft.world.entity.player;

import com.mojang.authlib.GameProfile;
import net.minecraft.world.entity.Entity;

public abstract class Player extends Entity {
    public GameProfile getGameProfile() {
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.world.entity.player;

import com.mojang.authlib.GameProfile;
import net.minecraft.world.entity.LivingEntity;

/** The stand-in's player: a living entity with the profile the stand-in's world gave it, in spectator mode or not. */
public abstract class Player extends LivingEntity {
    /** The game's constructor; the stand-in's world builds its players without it and sets their profile itself. */
    public Player(net.minecraft.world.level.Level level, GameProfile gameProfile) {
        super(null, level);
        this.profile = gameProfile;
    }

    private GameProfile profile;
    private boolean spectator;

    public GameProfile getGameProfile() {
        return profile;
    }

    public boolean isSpectator() {
        return spectator;
    }
}

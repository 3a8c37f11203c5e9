package net.minecraft.world.entity.player;

import com.mojang.authlib.GameProfile;
import dev.ostrel.standin.game.GameInternals;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.food.FoodData;

/**
 * The stand-in's player: a living entity with the profile the stand-in's world gave it, in spectator mode or
 * not, with its absorption, abilities, food data and inventory.
 */
public abstract class Player extends LivingEntity {
    /** The game's constructor; the stand-in's world builds its players without it and sets their profile itself. */
    public Player(net.minecraft.world.level.Level level, GameProfile gameProfile) {
        super(null, level);
        this.profile = gameProfile;
    }

    private GameProfile profile;
    private boolean spectator;
    private float absorption;
    private final Abilities abilities = GameInternals.construct(Abilities.class);
    private final FoodData foodData = GameInternals.construct(FoodData.class);
    private final Inventory inventory = GameInternals.construct(Inventory.class);

    public GameProfile getGameProfile() {
        return profile;
    }

    public boolean isSpectator() {
        return spectator;
    }

    public float getAbsorptionAmount() {
        return absorption;
    }

    public Abilities getAbilities() {
        return abilities;
    }

    public FoodData getFoodData() {
        return foodData;
    }

    public Inventory getInventory() {
        return inventory;
    }
}

package net.minecraft.world.entity.player;

import com.mojang.authlib.GameProfile;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.food.FoodData;

public abstract class Player extends LivingEntity {
    public Player(net.minecraft.world.level.Level level, com.mojang.authlib.GameProfile gameProfile) {
        super(null, level);
    }

    public GameProfile getGameProfile() {
        throw new UnsupportedOperationException("compile-only");
    }

    public boolean isSpectator() {
        throw new UnsupportedOperationException("compile-only");
    }

    public float getAbsorptionAmount() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Abilities getAbilities() {
        throw new UnsupportedOperationException("compile-only");
    }

    public FoodData getFoodData() {
        throw new UnsupportedOperationException("compile-only");
    }

    public Inventory getInventory() {
        throw new UnsupportedOperationException("compile-only");
    }
}

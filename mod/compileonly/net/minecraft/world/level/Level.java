package net.minecraft.world.level;

public abstract class Level {
    private Level() {}

}

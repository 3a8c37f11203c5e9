package net.minecraft.world.entity.player;

public class Abilities {
    private Abilities() {}

    public boolean invulnerable;
    public boolean flying;
}

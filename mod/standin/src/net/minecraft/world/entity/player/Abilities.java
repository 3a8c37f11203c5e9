package net.minecraft.world.entity.player;

/** The stand-in's player abilities: whether the player can be hurt and whether it flies, as the world sets them. */
public class Abilities {
    private Abilities() {}

    public boolean invulnerable;
    public boolean flying;
}

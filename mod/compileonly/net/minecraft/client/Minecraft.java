package net.minecraft.client;

import net.minecraft.client.player.LocalPlayer;
import net.minecraft.world.entity.Entity;

public class Minecraft {
    public LocalPlayer player;

    protected Minecraft() {}

    public Entity getCameraEntity() {
        throw new UnsupportedOperationException("compile-only");
    }
}

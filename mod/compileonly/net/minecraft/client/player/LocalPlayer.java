package net.minecraft.client.player;

import net.minecraft.world.entity.Entity;

public class LocalPlayer extends Entity {
}

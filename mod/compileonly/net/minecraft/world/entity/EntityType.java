package net.minecraft.world.entity;

public final class EntityType<T extends Entity> {
    private EntityType() {}
}

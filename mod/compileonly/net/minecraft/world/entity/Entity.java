package net.minecraft.world.entity;

public abstract class Entity {
    public int getId() {
        throw new UnsupportedOperationException("compile-only");
    }
}

package net.minecraft.world.phys;

public abstract class HitResult {
    HitResult() {}

    public Type getType() {
        throw new UnsupportedOperationException("compile-only");
    }

    public enum Type {
        MISS, BLOCK, ENTITY;
    }
}

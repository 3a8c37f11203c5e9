package net.minecraft.world.phys;

/** The stand-in's hit result: what the crosshair is on (nothing, a block or an entity). */
public abstract class HitResult {
    private final Type type;

    HitResult() {
        this(Type.MISS);
    }

    HitResult(Type type) {
        this.type = type;
    }

    public Type getType() {
        return type;
    }

    public enum Type {
        MISS, BLOCK, ENTITY;
    }
}

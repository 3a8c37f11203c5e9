package net.minecraft.world.entity.item;

import net.minecraft.world.entity.Entity;

public class PrimedTnt extends Entity {
    public int getFuse() {
        throw new UnsupportedOperationException("compile-only");
    }
}

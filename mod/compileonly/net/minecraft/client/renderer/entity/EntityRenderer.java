package net.minecraft.client.renderer.entity;

import net.minecraft.client.renderer.entity.state.EntityRenderState;
import net.minecraft.world.entity.Entity;

public abstract class EntityRenderer<T extends Entity, S extends EntityRenderState> {
    EntityRenderer() {}

    public abstract S createRenderState();

    public S createRenderState(T entity, float partialTick) {
        throw new UnsupportedOperationException("compile-only");
    }
}

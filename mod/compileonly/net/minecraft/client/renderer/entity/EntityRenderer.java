package net.minecraft.client.renderer.entity;

import net.minecraft.client.renderer.entity.state.EntityRenderState;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.phys.AABB;

public abstract class EntityRenderer<T extends Entity, S extends EntityRenderState> {
    EntityRenderer() {}

    public abstract S createRenderState();

    public S createRenderState(T entity, float partialTick) {
        throw new UnsupportedOperationException("compile-only");
    }

    protected boolean affectedByCulling(T entity) {
        throw new UnsupportedOperationException("compile-only");
    }

    protected AABB getBoundingBoxForCulling(T entity) {
        throw new UnsupportedOperationException("compile-only");
    }
}

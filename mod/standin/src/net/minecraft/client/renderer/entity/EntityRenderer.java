package net.minecraft.client.renderer.entity;

import net.minecraft.client.renderer.entity.state.EntityRenderState;
import net.minecraft.world.entity.Entity;
import net.minecraft.world.phys.AABB;

/**
 * The stand-in's entity renderer: its state holds the entity's position, culling applies to every entity,
 * and the culling box is the entity's box grown by half a block on every side.
 */
public abstract class EntityRenderer<T extends Entity, S extends EntityRenderState> {
    EntityRenderer() {}

    public abstract S createRenderState();

    public S createRenderState(T entity, float partialTick) {
        S state = createRenderState();
        state.x = entity.getX();
        state.y = entity.getY();
        state.z = entity.getZ();
        return state;
    }

    protected boolean affectedByCulling(T entity) {
        return true;
    }

    protected AABB getBoundingBoxForCulling(T entity) {
        AABB b = entity.getBoundingBox();
        return new AABB(b.minX - 0.5, b.minY - 0.5, b.minZ - 0.5, b.maxX + 0.5, b.maxY + 0.5, b.maxZ + 0.5);
    }
}

package net.minecraft.client.renderer.entity;

import net.minecraft.client.model.EntityModel;
import net.minecraft.client.renderer.entity.state.EntityRenderState;
import net.minecraft.world.entity.Entity;

public abstract class LivingEntityRenderer<T extends Entity, S extends EntityRenderState, M extends EntityModel<?>> extends EntityRenderer<T, S> {
    private LivingEntityRenderer() {}

    public M getModel() {
        throw new UnsupportedOperationException("compile-only");
    }
}

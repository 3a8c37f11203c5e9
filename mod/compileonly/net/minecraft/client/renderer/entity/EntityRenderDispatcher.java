package net.minecraft.client.renderer.entity;

import net.minecraft.client.renderer.culling.Frustum;
import net.minecraft.world.entity.Entity;

public class EntityRenderDispatcher {
    private EntityRenderDispatcher() {}

    public <E extends Entity> boolean shouldRender(E entity, Frustum frustum, double camX, double camY, double camZ) {
        throw new UnsupportedOperationException("compile-only");
    }

    public <E extends Entity> EntityRenderer<? super E, ?> getRenderer(E entity) {
        throw new UnsupportedOperationException("compile-only");
    }
}

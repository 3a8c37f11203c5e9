package net.minecraft.client.renderer.entity;

import dev.ostrel.standin.game.GameInternals;
import net.minecraft.client.renderer.culling.Frustum;
import net.minecraft.client.renderer.entity.state.EntityRenderState;
import net.minecraft.world.entity.Entity;

/** The stand-in's entity render dispatcher: one renderer draws every entity, and every entity is in view. */
public class EntityRenderDispatcher {
    private final EntityRenderer<Entity, EntityRenderState> renderer = new EntityRenderer<>() {
        @Override
        public EntityRenderState createRenderState() {
            return GameInternals.construct(EntityRenderState.class);
        }
    };

    private EntityRenderDispatcher() {}

    public <E extends Entity> boolean shouldRender(E entity, Frustum frustum, double camX, double camY, double camZ) {
        return true;
    }

    public <E extends Entity> EntityRenderer<? super E, ?> getRenderer(E entity) {
        return renderer;
    }
}

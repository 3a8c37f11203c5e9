package dev.ostrel.client.mixin;

import net.minecraft.world.entity.Entity;
import net.minecraft.world.phys.AABB;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Invoker;

/** Calls the renderer's culling queries. */
@Mixin(targets = "net.minecraft.client.renderer.entity.EntityRenderer")
public interface EntityRendererCullInvoker {
    @Invoker("affectedByCulling")
    boolean ostrel$affectedByCulling(Entity entity);

    @Invoker("getBoundingBoxForCulling")
    AABB ostrel$getBoundingBoxForCulling(Entity entity);
}

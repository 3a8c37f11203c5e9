package dev.ostrel.client.mixin;

import net.minecraft.client.renderer.entity.layers.RenderLayer;
import org.spongepowered.asm.mixin.Mixin;
import org.spongepowered.asm.mixin.gen.Invoker;

/** Adds a render layer to a living-entity renderer. */
@Mixin(targets = "net.minecraft.client.renderer.entity.LivingEntityRenderer")
public interface LivingEntityRendererInvoker {
    @Invoker("addLayer")
    boolean ostrel$addLayer(RenderLayer<?, ?> layer);
}

package dev.ostrel.client.mixin;

/** Adds a render layer to a living-entity renderer. */
public interface LivingEntityRendererInvoker {

    boolean ostrel$addLayer(Object layer);
}

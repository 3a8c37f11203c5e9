package dev.ostrel.client.mixin;

/** Calls the culling queries of an entity renderer. */
public interface EntityRendererCullInvoker {

    boolean ostrel$affectedByCulling(Object entity);

    Object ostrel$getBoundingBoxForCulling(Object entity);
}

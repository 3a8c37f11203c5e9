package net.minecraft.client.renderer.culling;

public class Frustum {
    private Frustum() {}

}

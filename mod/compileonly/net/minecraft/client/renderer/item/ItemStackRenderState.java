package net.minecraft.client.renderer.item;

public class ItemStackRenderState {
    private ItemStackRenderState() {}

}

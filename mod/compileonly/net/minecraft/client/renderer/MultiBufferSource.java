package net.minecraft.client.renderer;

public interface MultiBufferSource {
}

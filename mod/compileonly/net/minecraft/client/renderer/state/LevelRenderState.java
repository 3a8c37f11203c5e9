package net.minecraft.client.renderer.state;

public class LevelRenderState {
}

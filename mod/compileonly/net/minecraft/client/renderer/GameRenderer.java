package net.minecraft.client.renderer;

public class GameRenderer {
    private GameRenderer() {}
}

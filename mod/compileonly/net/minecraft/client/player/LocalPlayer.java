package net.minecraft.client.player;

public class LocalPlayer extends AbstractClientPlayer {
    private LocalPlayer() {}

}

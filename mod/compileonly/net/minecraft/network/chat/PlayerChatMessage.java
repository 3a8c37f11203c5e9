package net.minecraft.network.chat;

public final class PlayerChatMessage {
    private PlayerChatMessage() {}
}

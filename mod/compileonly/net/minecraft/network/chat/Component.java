package net.minecraft.network.chat;

public interface Component {
    String getString();
}

package net.minecraft.network.chat;

public final class ChatType {
    private ChatType() {}

    public static final class Bound {
        private Bound() {}
    }
}

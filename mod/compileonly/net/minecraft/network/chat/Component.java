package net.minecraft.network.chat;

public interface Component {
    String getString();

    static MutableComponent literal(String text) {
        throw new UnsupportedOperationException("compile-only");
    }
}

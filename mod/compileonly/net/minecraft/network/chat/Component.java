package net.minecraft.network.chat;

public interface Component {
    String getString();

    ComponentContents getContents();

    static MutableComponent literal(String text) {
        throw new UnsupportedOperationException("compile-only");
    }

    static MutableComponent translatable(String key) {
        throw new UnsupportedOperationException("compile-only");
    }
}

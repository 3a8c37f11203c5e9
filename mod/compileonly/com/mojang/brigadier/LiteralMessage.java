package com.mojang.brigadier;

public class LiteralMessage implements Message {
    public LiteralMessage(String string) {
        throw new UnsupportedOperationException("compile-only");
    }

    @Override
    public String getString() {
        throw new UnsupportedOperationException("compile-only");
    }
}

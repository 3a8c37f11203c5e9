package com.mojang.brigadier.context;

public class CommandContext<S> {
    private CommandContext() {
        throw new UnsupportedOperationException("compile-only");
    }

    public S getSource() {
        throw new UnsupportedOperationException("compile-only");
    }
}

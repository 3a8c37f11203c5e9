package com.mojang.brigadier.tree;

public class LiteralCommandNode<S> extends CommandNode<S> {
    private LiteralCommandNode() {
        throw new UnsupportedOperationException("compile-only");
    }
}

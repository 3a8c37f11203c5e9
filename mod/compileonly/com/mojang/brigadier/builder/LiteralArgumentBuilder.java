package com.mojang.brigadier.builder;

public class LiteralArgumentBuilder<S> extends ArgumentBuilder<S, LiteralArgumentBuilder<S>> {
    protected LiteralArgumentBuilder(String literal) {
        throw new UnsupportedOperationException("compile-only");
    }
}

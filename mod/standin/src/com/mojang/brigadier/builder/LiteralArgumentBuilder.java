package com.mojang.brigadier.builder;

/** The stand-in's literal node builder: the word typed exactly. */
public class LiteralArgumentBuilder<S> extends ArgumentBuilder<S, LiteralArgumentBuilder<S>> {
    private final String literal;

    protected LiteralArgumentBuilder(String literal) {
        this.literal = literal;
    }
}

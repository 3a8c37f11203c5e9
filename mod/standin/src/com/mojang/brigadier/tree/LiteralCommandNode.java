package com.mojang.brigadier.tree;

/** The stand-in's registered literal node; the stand-in runs lines from the builders registered. */
public class LiteralCommandNode<S> extends CommandNode<S> {
    private LiteralCommandNode() {}
}

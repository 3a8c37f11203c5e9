package com.mojang.brigadier;

/** The stand-in's plain message text. */
public class LiteralMessage implements Message {
    private final String string;

    public LiteralMessage(String string) {
        this.string = string;
    }

    @Override
    public String getString() {
        return string;
    }
}

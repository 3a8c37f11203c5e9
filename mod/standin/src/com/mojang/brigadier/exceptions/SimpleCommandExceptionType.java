package com.mojang.brigadier.exceptions;

import com.mojang.brigadier.Message;

/** The stand-in's failure kind with one fixed message. */
public class SimpleCommandExceptionType {
    private final Message message;

    public SimpleCommandExceptionType(Message message) {
        this.message = message;
    }

    public CommandSyntaxException create() {
        return new CommandSyntaxException(message.getString());
    }
}

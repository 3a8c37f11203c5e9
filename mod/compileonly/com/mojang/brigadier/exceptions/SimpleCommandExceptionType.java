package com.mojang.brigadier.exceptions;

import com.mojang.brigadier.Message;

public class SimpleCommandExceptionType {
    public SimpleCommandExceptionType(Message message) {
        throw new UnsupportedOperationException("compile-only");
    }

    public CommandSyntaxException create() {
        throw new UnsupportedOperationException("compile-only");
    }
}

package com.mojang.brigadier.exceptions;

public class CommandSyntaxException extends Exception {
    private CommandSyntaxException() {
        throw new UnsupportedOperationException("compile-only");
    }
}

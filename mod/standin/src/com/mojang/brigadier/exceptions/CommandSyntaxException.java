package com.mojang.brigadier.exceptions;

/** The stand-in's command failure, with the message the player sees. */
public class CommandSyntaxException extends Exception {
    private CommandSyntaxException() {
        this("");
    }

    CommandSyntaxException(String message) {
        super(message);
    }
}

package com.mojang.brigadier.arguments;

import com.mojang.brigadier.context.CommandContext;
import dev.ostrel.standin.game.GameInternals;
import java.util.Map;

/** The stand-in's single-word string argument. */
public class StringArgumentType implements ArgumentType<String> {
    private StringArgumentType() {}

    public static StringArgumentType word() {
        return new StringArgumentType();
    }

    public static String getString(CommandContext<?> context, String name) {
        Object word = ((Map<?, ?>) GameInternals.field(context, "arguments")).get(name);
        if (word == null) {
            throw new IllegalArgumentException("No such argument '" + name + "' exists on this command");
        }
        return (String) word;
    }
}

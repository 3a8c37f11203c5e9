package com.mojang.brigadier.arguments;

import com.mojang.brigadier.context.CommandContext;

public class StringArgumentType implements ArgumentType<String> {
    private StringArgumentType() {
        throw new UnsupportedOperationException("compile-only");
    }

    public static StringArgumentType word() {
        throw new UnsupportedOperationException("compile-only");
    }

    public static String getString(CommandContext<?> context, String name) {
        throw new UnsupportedOperationException("compile-only");
    }
}

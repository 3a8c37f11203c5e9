package net.fabricmc.fabric.api.client.command.v2;

import com.mojang.brigadier.arguments.ArgumentType;
import com.mojang.brigadier.builder.LiteralArgumentBuilder;
import com.mojang.brigadier.builder.RequiredArgumentBuilder;

public final class ClientCommands {
    private ClientCommands() {}

    public static LiteralArgumentBuilder<FabricClientCommandSource> literal(String name) {
        throw new UnsupportedOperationException("compile-only");
    }

    public static <T> RequiredArgumentBuilder<FabricClientCommandSource, T> argument(String name, ArgumentType<T> type) {
        throw new UnsupportedOperationException("compile-only");
    }
}

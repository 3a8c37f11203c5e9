package net.fabricmc.fabric.api.client.command.v2;

import com.mojang.brigadier.arguments.ArgumentType;
import com.mojang.brigadier.builder.LiteralArgumentBuilder;
import com.mojang.brigadier.builder.RequiredArgumentBuilder;
import dev.ostrel.standin.game.GameInternals;

/** The event API's builders of client command nodes. */
public final class ClientCommands {
    private ClientCommands() {}

    public static LiteralArgumentBuilder<FabricClientCommandSource> literal(String name) {
        return new LiteralArgumentBuilder<>(name) {};
    }

    @SuppressWarnings("unchecked")
    public static <T> RequiredArgumentBuilder<FabricClientCommandSource, T> argument(String name, ArgumentType<T> type) {
        return GameInternals.construct(RequiredArgumentBuilder.class, new Class<?>[] {String.class, ArgumentType.class},
                name, type);
    }
}

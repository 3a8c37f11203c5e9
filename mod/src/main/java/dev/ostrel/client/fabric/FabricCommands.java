package dev.ostrel.client.fabric;

import com.mojang.brigadier.Command;
import com.mojang.brigadier.LiteralMessage;
import com.mojang.brigadier.arguments.StringArgumentType;
import com.mojang.brigadier.builder.ArgumentBuilder;
import com.mojang.brigadier.builder.LiteralArgumentBuilder;
import com.mojang.brigadier.context.CommandContext;
import com.mojang.brigadier.exceptions.CommandSyntaxException;
import com.mojang.brigadier.exceptions.SimpleCommandExceptionType;
import dev.ostrel.client.platform.ClientCommands;
import dev.ostrel.client.platform.LogPort;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.CopyOnWriteArrayList;
import net.fabricmc.fabric.api.client.command.v2.ClientCommandRegistrationCallback;
import net.fabricmc.fabric.api.client.command.v2.FabricClientCommandSource;

/**
 * Client commands through the event API's client command registration: the trees registered so far are
 * added to the client dispatcher each time the game builds it. A failure becomes the command's error; a
 * member missing in this game while a command runs switches the port off with one log line.
 */
final class FabricCommands implements ClientCommands {
    private final List<Node> roots = new CopyOnWriteArrayList<>();
    private final GameCalls calls;

    /** Hooks the registration event; a missing event API member fails here, so the port is not bound. */
    FabricCommands(LogPort log) {
        this.calls = new GameCalls("client commands", log);
        ClientCommandRegistrationCallback.EVENT.register((dispatcher, registryAccess) -> {
            for (Node root : roots) {
                calls.get(() -> {
                    LiteralArgumentBuilder<FabricClientCommandSource> b =
                            net.fabricmc.fabric.api.client.command.v2.ClientCommands.literal(root.name());
                    attach(b, root);
                    dispatcher.register(b);
                    return Boolean.TRUE;
                }, () -> Boolean.FALSE);
            }
        });
    }

    @Override
    public void register(Node root) {
        roots.add(root);
    }

    private void attach(ArgumentBuilder<FabricClientCommandSource, ?> b, Node node) {
        for (Node child : node.children()) {
            ArgumentBuilder<FabricClientCommandSource, ?> c;
            if (child.argument()) {
                c = net.fabricmc.fabric.api.client.command.v2.ClientCommands.argument(child.name(), StringArgumentType.word()).suggests((ctx, sb) -> {
                    String typed = sb.getRemainingLowerCase();
                    for (String s : child.suggestions()) {
                        if (s.toLowerCase(Locale.ROOT).startsWith(typed)) {
                            sb.suggest(s);
                        }
                    }
                    return sb.buildFuture();
                });
            } else {
                c = net.fabricmc.fabric.api.client.command.v2.ClientCommands.literal(child.name());
            }
            attach(c, child);
            b.then(c);
        }
        Handler h = node.handler();
        if (h != null) {
            b.executes(ctx -> run(h, ctx));
        }
    }

    private int run(Handler handler, CommandContext<FabricClientCommandSource> ctx) throws CommandSyntaxException {
        Call call = new Call() {
            @Override
            public String word(String name) {
                return StringArgumentType.getString(ctx, name);
            }

            @Override
            public void reply(String lead, String link, String command) {
                calls.get(() -> {
                    ctx.getSource().sendFeedback(FabricChat.line(lead, link, command, ""));
                    return Boolean.TRUE;
                }, () -> Boolean.FALSE);
            }
        };
        try {
            handler.run(call);
        } catch (Failure f) {
            throw new SimpleCommandExceptionType(new LiteralMessage(f.getMessage())).create();
        }
        return Command.SINGLE_SUCCESS;
    }
}

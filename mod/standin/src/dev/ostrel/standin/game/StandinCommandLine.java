package dev.ostrel.standin.game;

import com.mojang.brigadier.Command;
import com.mojang.brigadier.CommandDispatcher;
import com.mojang.brigadier.builder.RequiredArgumentBuilder;
import com.mojang.brigadier.context.CommandContext;
import com.mojang.brigadier.exceptions.CommandSyntaxException;
import com.mojang.brigadier.suggestion.SuggestionProvider;
import com.mojang.brigadier.suggestion.Suggestions;
import com.mojang.brigadier.suggestion.SuggestionsBuilder;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ExecutionException;
import java.util.regex.Pattern;
import net.fabricmc.fabric.api.client.command.v2.ClientCommandRegistrationCallback;
import net.fabricmc.fabric.api.client.command.v2.FabricClientCommandSource;
import net.minecraft.commands.CommandBuildContext;

/**
 * The stand-in's chat command line: the client command trees the event API's registration callback adds
 * to a fresh dispatcher, parsed the way the game's command library parses them (literals match exactly,
 * a word argument takes one word). A line no client tree claims goes on to the server.
 */
final class StandinCommandLine {
    /** What the game says for a line that a registered tree does not fully parse. */
    static final String UNKNOWN = "Unknown or incomplete command, see below for error";
    private static final Pattern WORD = Pattern.compile("[0-9A-Za-z_.+-]+");

    private final List<?> roots;

    private StandinCommandLine(List<?> roots) {
        this.roots = roots;
    }

    /** The client dispatcher as the game builds it: each registration listener adds its trees. */
    static StandinCommandLine build() {
        CommandDispatcher<FabricClientCommandSource> dispatcher = new CommandDispatcher<>();
        ClientCommandRegistrationCallback.EVENT.invoker().register(dispatcher, new CommandBuildContext() {});
        return new StandinCommandLine((List<?>) GameInternals.field(dispatcher, "roots"));
    }

    private static boolean argument(Object node) {
        return node instanceof RequiredArgumentBuilder<?, ?>;
    }

    private static String name(Object node) {
        return (String) GameInternals.field(node, argument(node) ? "name" : "literal");
    }

    private static List<?> children(Object node) {
        return (List<?>) GameInternals.field(node, "arguments");
    }

    private Object root(String name) {
        for (Object r : roots) {
            if (name(r).equals(name)) {
                return r;
            }
        }
        return null;
    }

    private static Object child(Object node, String token) {
        for (Object c : children(node)) {
            if (!argument(c) && name(c).equals(token)) {
                return c;
            }
        }
        for (Object c : children(node)) {
            if (argument(c) && WORD.matcher(token).matches()) {
                return c;
            }
        }
        return null;
    }

    @SuppressWarnings("unchecked")
    private static CommandContext<FabricClientCommandSource> context(FabricClientCommandSource source,
                                                                     Map<String, String> words) {
        return GameInternals.construct(CommandContext.class, new Class<?>[] {Object.class, Map.class}, source, words);
    }

    /**
     * Runs a typed line ("/name ..."): each reply the command sends as its parts with their styles, a
     * failure as {@code red "message"}, a line no client tree claims as {@code sent to server: line}.
     */
    @SuppressWarnings("unchecked")
    List<String> type(String line) {
        String[] tokens = line.startsWith("/") ? line.substring(1).split(" ", -1) : new String[0];
        Object node = tokens.length == 0 ? null : root(tokens[0]);
        if (node == null) {
            return List.of("sent to server: " + line);
        }
        Map<String, String> words = new HashMap<>();
        for (int i = 1; i < tokens.length && node != null; i++) {
            node = child(node, tokens[i]);
            if (node != null && argument(node)) {
                words.put(name(node), tokens[i]);
            }
        }
        Command<FabricClientCommandSource> command = node == null ? null
                : (Command<FabricClientCommandSource>) GameInternals.field(node, "command");
        if (command == null) {
            return List.of("red \"" + UNKNOWN + "\"");
        }
        List<String> replies = new ArrayList<>();
        try {
            command.run(context(message -> replies.add(StandinText.styled(message)), words));
        } catch (CommandSyntaxException e) {
            replies.add("red \"" + e.getMessage() + "\"");
        }
        return replies;
    }

    /** What the game offers for the last, partly typed word of a line: literal names and argument suggestions. */
    @SuppressWarnings("unchecked")
    List<String> suggest(String line) {
        String[] tokens = line.startsWith("/") ? line.substring(1).split(" ", -1) : new String[0];
        Object node = tokens.length < 2 ? null : root(tokens[0]);
        Map<String, String> words = new HashMap<>();
        for (int i = 1; i < tokens.length - 1 && node != null; i++) {
            node = child(node, tokens[i]);
            if (node != null && argument(node)) {
                words.put(name(node), tokens[i]);
            }
        }
        if (node == null) {
            return List.of();
        }
        String typed = tokens[tokens.length - 1];
        List<String> out = new ArrayList<>();
        for (Object c : children(node)) {
            if (!argument(c)) {
                if (name(c).toLowerCase(Locale.ROOT).startsWith(typed.toLowerCase(Locale.ROOT))) {
                    out.add(name(c));
                }
                continue;
            }
            SuggestionProvider<FabricClientCommandSource> provider =
                    (SuggestionProvider<FabricClientCommandSource>) GameInternals.field(c, "suggestionsProvider");
            if (provider == null) {
                continue;
            }
            SuggestionsBuilder builder = GameInternals.construct(SuggestionsBuilder.class,
                    new Class<?>[] {String.class}, typed);
            try {
                Suggestions s = provider.getSuggestions(context(message -> {}, words), builder).get();
                for (Object text : (List<?>) GameInternals.field(s, "texts")) {
                    out.add((String) text);
                }
            } catch (CommandSyntaxException | ExecutionException e) {
                // nothing offered
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        return out;
    }
}

package dev.ostrel.client.platform;

import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.Objects;
import java.util.function.Supplier;

/**
 * Commands the player types in chat after "/" that the client answers by itself; a registered command
 * never reaches the server. The game's command system parses the line against the registered trees.
 */
public interface ClientCommands {
    /** Registers one command tree; its root is a literal. */
    void register(Node root);

    ClientCommands NONE = root -> {};

    /** What a command does once its line parsed. */
    @FunctionalInterface
    interface Handler {
        void run(Call call) throws Failure;
    }

    /** One parsed command line being run. */
    interface Call {
        /** The text of a word argument on the path that was typed. */
        String word(String name);

        /**
         * A reply shown to the player alone: {@code lead} in grey, then {@code link} white and underlined,
         * running {@code command} when clicked. An empty link adds none.
         */
        void reply(String lead, String link, String command);
    }

    /** A command that cannot be carried out; the game shows the message as its command error. */
    final class Failure extends Exception {
        public Failure(String message) {
            super(message, null, false, false);
        }
    }

    /** One node of a command tree: a literal word, or an argument of one word with suggestions. */
    final class Node {
        private final String name;
        private final boolean argument;
        private final Supplier<? extends Collection<String>> suggestions;
        private final List<Node> children = new ArrayList<>();
        private Handler handler;

        private Node(String name, boolean argument, Supplier<? extends Collection<String>> suggestions) {
            this.name = Objects.requireNonNull(name);
            this.argument = argument;
            this.suggestions = suggestions;
        }

        public static Node literal(String name) {
            return new Node(name, false, List::of);
        }

        /** One word (letters, digits and {@code _ - . +}); {@code suggestions} are offered while it is typed. */
        public static Node word(String name, Supplier<? extends Collection<String>> suggestions) {
            return new Node(name, true, suggestions);
        }

        public Node then(Node child) {
            children.add(child);
            return this;
        }

        public Node executes(Handler h) {
            handler = h;
            return this;
        }

        public String name() {
            return name;
        }

        public boolean argument() {
            return argument;
        }

        /** The words offered for this argument, unfiltered. */
        public Collection<String> suggestions() {
            return suggestions.get();
        }

        public List<Node> children() {
            return List.copyOf(children);
        }

        /** The handler when the line may end at this node, else null. */
        public Handler handler() {
            return handler;
        }
    }
}

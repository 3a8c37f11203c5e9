package dev.ostrel.testing;

import dev.ostrel.client.platform.ClientCommands;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.regex.Pattern;

/**
 * A test double of the client command port for unit tests, shaped like the game's client command system: a
 * typed line is parsed against the registered trees the way
 * the game's command library does (literals match exactly, a word argument takes one word), and what the
 * command answers comes back as text with its styles. A line no tree claims is sent on to the server.
 */
public final class FakeCommands implements ClientCommands {
    /** What the game says for a line that a registered tree does not fully parse. */
    public static final String UNKNOWN = "Unknown or incomplete command, see below for error";
    private static final Pattern WORD = Pattern.compile("[0-9A-Za-z_.+-]+");

    private final List<Node> roots = new CopyOnWriteArrayList<>();

    @Override
    public void register(Node root) {
        roots.add(root);
    }

    /** The roots registered so far, by name. */
    public List<String> roots() {
        return roots.stream().map(Node::name).toList();
    }

    private Node root(String name) {
        for (Node r : roots) {
            if (r.name().equals(name)) {
                return r;
            }
        }
        return null;
    }

    private static Node child(Node node, String token) {
        for (Node c : node.children()) {
            if (!c.argument() && c.name().equals(token)) {
                return c;
            }
        }
        for (Node c : node.children()) {
            if (c.argument() && WORD.matcher(token).matches()) {
                return c;
            }
        }
        return null;
    }

    /**
     * Runs a typed line ("/name ..."). Each reply reads {@code grey "lead"}, followed, when it has a link, by
     * {@code  + white underlined "link" runs "command"}; a failure reads {@code red "message"}; a line no
     * registered tree claims reads {@code sent to server: line}.
     */
    public List<String> type(String line) {
        String[] tokens = line.startsWith("/") ? line.substring(1).split(" ", -1) : new String[0];
        Node node = tokens.length == 0 ? null : root(tokens[0]);
        if (node == null) {
            return List.of("sent to server: " + line);
        }
        Map<String, String> words = new HashMap<>();
        for (int i = 1; i < tokens.length && node != null; i++) {
            node = child(node, tokens[i]);
            if (node != null && node.argument()) {
                words.put(node.name(), tokens[i]);
            }
        }
        if (node == null || node.handler() == null) {
            return List.of("red \"" + UNKNOWN + "\"");
        }
        List<String> replies = new ArrayList<>();
        Call call = new Call() {
            @Override
            public String word(String name) {
                String w = words.get(name);
                if (w == null) {
                    throw new IllegalArgumentException("No such argument '" + name + "' exists on this command");
                }
                return w;
            }

            @Override
            public void reply(String lead, String link, String command) {
                String r = "grey \"" + lead + "\"";
                if (!link.isEmpty()) {
                    r += " + white underlined \"" + link + "\" runs \"" + command + "\"";
                }
                replies.add(r);
            }
        };
        try {
            node.handler().run(call);
        } catch (Failure f) {
            replies.add("red \"" + f.getMessage() + "\"");
        }
        return replies;
    }

    /** What the game offers for the last, partly typed word of a line: literal names and argument suggestions. */
    public List<String> suggest(String line) {
        String[] tokens = line.startsWith("/") ? line.substring(1).split(" ", -1) : new String[0];
        Node node = tokens.length < 2 ? null : root(tokens[0]);
        for (int i = 1; i < tokens.length - 1 && node != null; i++) {
            node = child(node, tokens[i]);
        }
        if (node == null) {
            return List.of();
        }
        String typed = tokens[tokens.length - 1].toLowerCase(Locale.ROOT);
        List<String> out = new ArrayList<>();
        for (Node c : node.children()) {
            for (String s : c.argument() ? c.suggestions() : List.of(c.name())) {
                if (s.toLowerCase(Locale.ROOT).startsWith(typed)) {
                    out.add(s);
                }
            }
        }
        return out;
    }
}

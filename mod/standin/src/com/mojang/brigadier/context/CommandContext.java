package com.mojang.brigadier.context;

import java.util.Map;

/** The stand-in's command context: the source that typed the line and the arguments it parsed to. */
public class CommandContext<S> {
    private final S source;
    private final Map<String, String> arguments;

    private CommandContext() {
        this(null, Map.of());
    }

    private CommandContext(S source, Map<String, String> arguments) {
        this.source = source;
        this.arguments = Map.copyOf(arguments);
    }

    public S getSource() {
        return source;
    }
}

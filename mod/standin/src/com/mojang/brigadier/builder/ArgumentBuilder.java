package com.mojang.brigadier.builder;

import com.mojang.brigadier.Command;
import java.util.ArrayList;
import java.util.List;

/** The stand-in's command tree builder: the children added, then the command run at this node. */
public abstract class ArgumentBuilder<S, T extends ArgumentBuilder<S, T>> {
    ArgumentBuilder() {}

    private final List<ArgumentBuilder<S, ?>> arguments = new ArrayList<>();
    private Command<S> command;

    @SuppressWarnings("unchecked")
    public T then(ArgumentBuilder<S, ?> argument) {
        arguments.add(argument);
        return (T) this;
    }

    @SuppressWarnings("unchecked")
    public T executes(Command<S> command) {
        this.command = command;
        return (T) this;
    }
}

package com.mojang.brigadier;

import com.mojang.brigadier.builder.LiteralArgumentBuilder;
import com.mojang.brigadier.tree.LiteralCommandNode;
import dev.ostrel.standin.game.GameInternals;
import java.util.ArrayList;
import java.util.List;

/** The stand-in's command dispatcher: the command trees registered with it, in order. */
public class CommandDispatcher<S> {
    private final List<LiteralArgumentBuilder<S>> roots = new ArrayList<>();

    @SuppressWarnings("unchecked")
    public LiteralCommandNode<S> register(LiteralArgumentBuilder<S> command) {
        roots.add(command);
        return GameInternals.construct(LiteralCommandNode.class, new Class<?>[0]);
    }
}

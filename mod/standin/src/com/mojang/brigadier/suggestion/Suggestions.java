package com.mojang.brigadier.suggestion;

import java.util.List;

/** The stand-in's suggestions: the texts offered, in order. */
public class Suggestions {
    private final List<String> texts;

    private Suggestions() {
        this(List.of());
    }

    Suggestions(List<String> texts) {
        this.texts = List.copyOf(texts);
    }
}

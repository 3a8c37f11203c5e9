package com.mojang.brigadier.suggestion;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.CompletableFuture;

/** The stand-in's suggestion builder for the word being typed. */
public class SuggestionsBuilder {
    private final String remaining;
    private final List<String> suggestions = new ArrayList<>();

    private SuggestionsBuilder() {
        this("");
    }

    private SuggestionsBuilder(String remaining) {
        this.remaining = remaining;
    }

    public String getRemainingLowerCase() {
        return remaining.toLowerCase(Locale.ROOT);
    }

    public SuggestionsBuilder suggest(String text) {
        suggestions.add(text);
        return this;
    }

    public CompletableFuture<Suggestions> buildFuture() {
        return CompletableFuture.completedFuture(new Suggestions(suggestions));
    }
}

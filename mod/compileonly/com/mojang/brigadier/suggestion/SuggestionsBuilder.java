package com.mojang.brigadier.suggestion;

import java.util.concurrent.CompletableFuture;

public class SuggestionsBuilder {
    private SuggestionsBuilder() {
        throw new UnsupportedOperationException("compile-only");
    }

    public String getRemainingLowerCase() {
        throw new UnsupportedOperationException("compile-only");
    }

    public SuggestionsBuilder suggest(String text) {
        throw new UnsupportedOperationException("compile-only");
    }

    public CompletableFuture<Suggestions> buildFuture() {
        throw new UnsupportedOperationException("compile-only");
    }
}

package com.mojang.brigadier.builder;

import com.mojang.brigadier.suggestion.SuggestionProvider;

public class RequiredArgumentBuilder<S, T> extends ArgumentBuilder<S, RequiredArgumentBuilder<S, T>> {
    private RequiredArgumentBuilder() {
        throw new UnsupportedOperationException("compile-only");
    }

    public RequiredArgumentBuilder<S, T> suggests(SuggestionProvider<S> provider) {
        throw new UnsupportedOperationException("compile-only");
    }
}

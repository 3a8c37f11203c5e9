package com.mojang.brigadier.suggestion;

public class Suggestions {
    private Suggestions() {
        throw new UnsupportedOperationException("compile-only");
    }
}
